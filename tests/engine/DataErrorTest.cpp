// Bad data names the file, the object and the field, and loads nothing.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"
#include "engine/internal/SceneBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Loads small JSON scenes through DataDocument::Parse and SceneBuilder::BuildDocument, then checks
// either the values that arrive or the text of the DataError that comes back. Documents refer to
// component types, fields and enum values by name, so the fixture registers Configured and both
// enums before a test builds anything. The two table tests pass broken objects to LoadError, which
// turns the exception into a string, and search that string for the file, the object path and the
// field. The later tests cover text that is not valid JSON and what remains in the scene after a
// failure.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };
// Each value is a separate bit, so names can be joined: "Wheels|Lights" reads as 1 + 4 = 5.
enum class Parts : int { None = 0, Wheels = 1, Blades = 2, Lights = 4 };

class Configured : public Component {
    ENGINE_TYPE(Configured, Component)
public:
    int speed = 0;
    Mood mood = Mood::Calm;
    Parts parts = Parts::None;
    Ref<Transform> target;
    Color tint;
    Curve response;
    std::uint32_t bars = 0;
    float volume = 1.0f;
    std::vector<std::int32_t> counts;
    int amount = 0;
};
// The names given here are the JSON keys, and they return in messages as 'Configured.speed', so
// renaming one changes the expected texts below. Only amount carries a range, narrower than its
// type: 2147483647 fits an int but is refused because it is above 1000.
void Configured::Describe(TypeBuilder<Configured>& type) {
    type.Field("speed", &Configured::speed)
        .Field("mood", &Configured::mood)
        .Field("parts", &Configured::parts)
        .Field("target", &Configured::target)
        .Field("tint", &Configured::tint)
        .Field("response", &Configured::response)
        .Field("bars", &Configured::bars)
        .Field("volume", &Configured::volume)
        .Field("counts", &Configured::counts)
        .Field("amount", &Configured::amount, FieldRange(0, 1000));
}
ENGINE_DEFINE_TYPE(Configured)

class DataErrorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Configured>();
        // The "one of Calm, Angry, Sleepy" message lists the names in this order.
        DescribeEnum<Mood>({{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"}});
        // The trailing true is passed only for Parts, the enum whose names may be joined with '|'.
        DescribeEnum<Parts>({{Parts::None, "None"}, {Parts::Wheels, "Wheels"}, {Parts::Blades, "Blades"},
                             {Parts::Lights, "Lights"}},
                            true);
    }

    // Returns the message of the DataError, or an empty string when the load succeeds. The text
    // lands inside the "objects" array, so one argument may hold several objects separated by
    // commas. Other exception types are not caught and fail the test.
    static std::string LoadError(const std::string& objectJson) {
        try {
            const auto document = DataDocument::Parse(R"({"objects": [)" + objectJson + "]}", "scenes/Broken.json");
            // The path is repeated because building, like parsing, can throw and has to name the
            // file.
            SceneBuilder::BuildDocument(document.Root(), "scenes/Broken.json");
        } catch (const DataError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(DataErrorTest, ReadsEveryKindOfValue) {
    // The target "Root/Aim" is declared after the component that refers to it, so the reference
    // has to resolve forwards.
    const auto document = DataDocument::Parse(R"({"objects": [
        {"name": "Root", "components": [{"type": "Configured", "speed": 4, "mood": "Angry",
          "parts": "Wheels|Lights", "target": "Root/Aim", "tint": "#FF000080",
          "response": [[0, 0], [0.5, 1], [1, 1]]}],
         "children": [{"name": "Aim"}]}]})",
                                              "scenes/Fine.json");
    std::vector<SceneObject*> roots = SceneBuilder::BuildDocument(document.Root(), "scenes/Fine.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* c = roots[0]->GetComponent<Configured>();
    EXPECT_EQ(c->speed, 4);
    EXPECT_EQ(c->mood, Mood::Angry);
    EXPECT_EQ(static_cast<int>(c->parts), 5);
    EXPECT_EQ(c->target.Get(), roots[0]->GetTransform().GetChild(0));
    // The last hex pair is alpha: 80 is 128, hence 128 / 255.
    EXPECT_EQ(c->tint, Color(1, 0, 0, 128 / 255.0f));
    // Keys are time and value pairs. Time 0.25 lies halfway between (0, 0) and (0.5, 1), which
    // gives 0.5; from 0.5 to 1 both keys hold 1, so the curve stays flat.
    EXPECT_FLOAT_EQ(c->response.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(c->response.Evaluate(0.75f), 1.0f);
}

TEST_F(DataErrorTest, MessagesNameFileObjectAndField) {
    struct Case {
        const char* json;
        // A part of the message is enough. Rows that leave out the file or object prefix check
        // only the wording they quote.
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "Bot", "components": [{"type": "Configured", "sped": 4}]})",
         "scenes/Broken.json: object 'Bot': field 'Configured.sped': unknown field on Configured"},
        {R"({"name": "Bot", "components": [{"type": "Configured", "speed": "fast"}]})",
         "field 'Configured.speed': expected a whole number"},
        {R"({"name": "Bot", "components": [{"type": "Configured", "mood": "Happy"}]})",
         "unknown value 'Happy' (one of Calm, Angry, Sleepy)"},
        {R"({"name": "Bot", "children": [{"name": "Arm", "components": [{"type": "Configured", "target": "Bot/Leg"}]}]})",
         "object 'Bot/Arm': field 'Configured.target': no object 'Bot/Leg' in this file"},
        {R"({"name": "Bot", "components": [{"type": "Configured", "target": "Bot"}, {"type": "Nope"}]})",
         "unknown component type 'Nope'"},
        {R"({"name": "Bot", "components": [{"type": "Configured", "tint": "red"}]})",
         "expected a colour"},
        {R"({"name": "Bot", "colour": 3})", "object 'Bot': field 'colour': unknown member of an object"},
        {R"({"template": "templates/Missing.json"})", "templates/Missing.json: cannot read the file"},
        // The object that names the missing template, not the one before it.
        {R"({"name": "First"}, {"name": "Second", "template": "templates/Missing.json"})",
         "scenes/Broken.json: object 'Second': field 'template': templates/Missing.json"},
        {R"({"name": "First", "children": [{"template": "templates/Missing.json", "name": "Arm"}]})",
         "object 'First/Arm': field 'template'"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST_F(DataErrorTest, NumbersMustFitTheirFieldsTypeAndRange) {
    struct Case {
        const char* fields;
        const char* expected;
    };
    // Several numbers would look valid if they were cut to 32 bits: 4294967304 is 2^32 + 8 and
    // would become 8, while 4294967296 would become 0, which for mood is Calm. The value 1e39 fits
    // a double but not a float.
    const Case cases[] = {
        {R"("bars": 4294967304)", "field 'Configured.bars': expected a whole number from 0 to 4294967295, got 4294967304"},
        {R"("bars": -1)", "field 'Configured.bars': expected a whole number from 0 to 4294967295"},
        {R"("speed": 1e+30)", "field 'Configured.speed': expected a whole number from -2147483648 to 2147483647"},
        {R"("speed": 2147483648)", "expected a whole number from -2147483648 to 2147483647, got 2147483648"},
        {R"("speed": 18446744073709551615)", "expected a whole number from -2147483648"},
        {R"("speed": 2.5)", "field 'Configured.speed': expected a whole number, got 2.5"},
        {R"("volume": 1e39)", "field 'Configured.volume': expected a number from"},
        {R"("amount": 2147483647)", "field 'Configured.amount': expected a whole number from 0 to 1000"},
        {R"("counts": [1, 2, 4294967296])", "field 'Configured.counts[2]': expected a whole number"},
        {R"("mood": 4294967296)", "field 'Configured.mood': expected a whole number"},
    };
    for (const Case& c : cases) {
        // The fragment follows the "type" member, and the added text closes the component, the
        // list and the object.
        const std::string error =
            LoadError(std::string(R"({"name": "Bot", "components": [{"type": "Configured", )") + c.fields + "}]}");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.fields << "\n  gave: " << error;
    }
    // Whole numbers written with a zero fraction or an exponent still read.
    EXPECT_EQ(LoadError(R"({"name": "Bot", "components": [{"type": "Configured", "speed": 3.0, "bars": 1e3}]})"), "");
}

TEST_F(DataErrorTest, FaultsInTheTextNameTheObjectAndField) {
    // The scene's object path and the component's field, though the number
    // never becomes a value.
    try {
        SceneManager::LoadSceneNow("BadNumber");
        ADD_FAILURE() << "a number beyond a double must not load";
    } catch (const DataError& e) {
        // The whole message is compared, line and column included, so changing the layout of
        // scenes/BadNumber.json before the number breaks this check.
        EXPECT_STREQ(e.what(), "scenes/BadNumber.json: object 'Root/Arm': field 'Configured.volume': not valid JSON "
                               "at line 4, column 54: number overflow parsing '1e400'");
    }
    // Any data file names the member path.
    try {
        (void)DataDocument::Parse(R"({"tracks": [{"bars": 2}, {"volume": 1e400}]})", "audio/Song.json");
        ADD_FAILURE() << "a number beyond a double must not parse";
    } catch (const DataError& e) {
        // Indices count from zero, so the second track is tracks[1].
        EXPECT_EQ(e.Field(), "tracks[1].volume") << e.what();
    }
    try {
        (void)DataDocument::Parse("{\"a\": [1, 2,\n ]}", "x.json");
        ADD_FAILURE() << "a trailing comma is not JSON";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("x.json: field 'a[2]': not valid JSON at line 2, column 2"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(DataErrorTest, AFailedLoadLeavesNoObjectsBehind) {
    // Created before the failing load, to tell removing the half-built objects apart from clearing
    // the whole scene.
    SceneObject::Create("Existing");
    // "Half" and "Ok" are valid and come before the unknown component, so the failure arises
    // partway through the tree. The message is ignored; only the remaining objects matter.
    LoadError(R"({"name": "Half", "children": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(FindObjectByPath("Half"), nullptr);
    EXPECT_NE(FindObjectByPath("Existing"), nullptr);
    EXPECT_THROW(SceneManager::LoadSceneNow("NoSuchScene"), DataError);
    EXPECT_NE(FindObjectByPath("Existing"), nullptr) << "a failed scene load keeps the current scene";
}

} // namespace
