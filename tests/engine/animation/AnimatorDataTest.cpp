// Controller and clip files: what a designer gets wrong is named by file and
// field before anything plays.

#include "support/EngineFixture.h"

#include "engine/animation/Animation.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Gives each test its own asset root in the temp directory, so the tests can write controller and
// clip files there and load them by relative paths such as "animation/Bad.json".
class AnimatorDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The name joins the run's random seed with this fixture's address, so two fixtures alive
        // at once in one process get different folders.
        _folder =
            std::filesystem::temp_directory_path() /
            ("bolt-brawl-animation-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(_folder / "animation");
        Assets::SetRoot(_folder);
    }
    void TearDown() override {
        // The engine is taken down before its asset folder is deleted, so the root still exists
        // while the base fixture cleans up.
        EngineTest::TearDown();
        std::filesystem::remove_all(_folder);
    }

    // Loads a controller with these members and returns the error, if any.
    std::string LoadError(const std::string& members) {
        // Each call rewrites the same path. Without emptying the cache, a controller loaded by an
        // earlier call could come back in place of the new text.
        Assets::Clear();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file. The text is pasted in after "type" and a comma, so members
        // must hold at least one member and must not end in a comma.
        std::ofstream(_folder / "animation/Bad.json")
            << R"({"type": "AnimatorController", )" << members << "}";
        try {
            Assets::Load<AnimatorController>("animation/Bad.json");
        } catch (const DataError& e) {
            // Other exception types pass through and fail the calling test.
            return e.what();
        }
        // An empty string means the controller loaded without a DataError.
        return {};
    }

private:
    std::filesystem::path _folder;
};

TEST_F(AnimatorDataTest, MistakesNameTheFileAndTheField) {
    // This state refers to the clip "Still", which the next string defines. A case that leaves
    // still out therefore gets a state whose clip is missing. The clip string ends in a comma, so
    // another member has to follow it.
    const std::string idle = R"({"name": "Idle", "clip": "Still"})";
    const std::string still = R"("clips": [{"name": "Still", "length": 1}], )";
    struct Case {
        std::string members;
        // Searched for inside the message, so a case may give just the part it is about; the first
        // one also pins the file name in front of the field.
        const char* expected;
    };
    // Indices in the expected fields count from 0: writing idle twice puts the duplicate at
    // states[1]. The float condition gives no mode, and the message reports it as 'set', so the
    // default mode is checked against the parameter's type too.
    const Case cases[] = {
        {still + R"("states": [)" + idle +
             R"(], "transitions": [{"from": "Idle", "to": "Jump", "exitTime": 1}])",
         "animation/Bad.json: field 'transitions[0].to': no state 'Jump'"},
        {still + R"("states": [)" + idle +
             R"(], "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "isJumping"}]}])",
         "field 'transitions[0].conditions[0].parameter': no parameter 'isJumping'"},
        {R"("parameters": [{"name": "speed", "type": "float"}], )" + still + R"("states": [)" + idle +
             R"(], "transitions": [{"from": "any state", "to": "Idle", "conditions": [{"parameter": "speed"}]}])",
         "field 'transitions[0].conditions[0].mode': a condition on the float parameter 'speed' cannot use "
         "the "
         "mode 'set'"},
        {still + R"("states": [)" + idle + R"(], "transitions": [{"from": "Idle", "to": "Idle"}])",
         "field 'transitions[0]': a transition needs conditions, an exit time or both"},
        {still + R"("states": [)" + idle + "," + idle + "]",
         "field 'states[1].name': a second state named 'Idle'"},
        {R"("states": [)" + idle + "]", "field 'states[0].clip': no clip 'Still' in this file"},
        {R"("states": [])", "field 'states': a controller needs at least one state"},
        {still + R"("states": [)" + idle + R"(], "defaultState": "Walk")",
         "field 'defaultState': no state 'Walk'"},
        {R"("parameters": [{"name": "isOn", "type": "bool", "default": 1}], )" + still + R"("states": [)" +
             idle + "]",
         "field 'parameters[0].default': the default of a bool parameter is true or false"},
        {R"("clips": [{"name": "Still", "curves": [{"property": "position.q", "keys": [[0, 1]]}]}], "states": [)" +
             idle + "]",
         "field 'clips[0].curves[0].property': unknown property 'position.q'"},
        {R"("clips": [{"name": "Still", "curves": [{"property": "SpriteRenderer.colour.a", "keys": [[0, 1]]}]}], )"
         R"("states": [)" +
             idle + "]",
         "SpriteRenderer has no animatable property 'colour.a' (it has enabled, color.r"},
        {R"("clips": [{"name": "Still", "curves": [{"path": "Arm", "property": "active", "key": [[0, 1]]}]}], )"
         R"("states": [)" +
             idle + "]",
         "field 'clips[0].curves[0].key': unknown member of a curve"},
        {R"("clips": [{"name": "Still", "length": 1, "events": [{"time": 1.5, "call": "Beep"}]}], "states": [)" +
             idle + "]",
         "field 'clips[0].events[0].time': an event's time lies within the clip (0 to 1 s)"},
        {R"("clips": [{"name": "Still", "curves": [{"path": "Lamp", "property": "SpriteRenderer.sprite", )"
         R"("keys": [[0, "art/Missing.png"]]}]}], "states": [)" +
             idle + "]",
         "field 'clips[0].curves[0].keys[0]': art/Missing.png: no such file"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.members);
        // A case that loads without complaint fails here as well, because no expected text can be
        // found in an empty error.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.members << "\n  gave: " << error;
    }
}

TEST_F(AnimatorDataTest, ClipOfItsOwnFileIsSharedByStatesAndTakesItsNameAndLengthFromTheFile) {
    // _folder is private to the fixture, so the test finds the folder through the asset root that
    // SetUp pointed at it.
    std::ofstream(std::filesystem::path(Assets::Root()) / "animation/Spin.json")
        << R"({"type": "AnimationClip", "loop": true,
               "curves": [{"property": "localRotation.z", "keys": [[0, 0], [0.8, 360]]}],
               "events": [{"time": 0.4, "call": "Beep"}]})";
    const std::string error = LoadError(R"("states": [{"name": "Slow", "clip": "animation/Spin.json"},
                                                      {"name": "Fast", "clip": "animation/Spin.json", "speed": 3,
                                                       "loop": false}])");
    ASSERT_EQ(error, "");
    // The file is still the one LoadError has just written, and nothing has cleared the cache in
    // between.
    const auto* controller = Assets::Load<AnimatorController>("animation/Bad.json");
    const auto& states = controller->States();
    // Compares pointers: both states must refer to one clip object, not to two equal copies.
    ASSERT_EQ(states[0].clipAsset, states[1].clipAsset);
    EXPECT_EQ(states[0].clipAsset->Name(), "Spin");
    // Spin.json gives no length, so it comes from the last key of the curve, at 0.8 s.
    EXPECT_FLOAT_EQ(states[0].clipAsset->Length(), 0.8f);
    EXPECT_TRUE(states[0].loops);
    EXPECT_FALSE(states[1].loops) << "a state's loop overrides its clip's";
    EXPECT_EQ(controller->DefaultState(), 0) << "the first state when none is named";
}

} // namespace
