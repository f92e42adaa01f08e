// Bad data names the file, the object and the field, and loads nothing.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"
#include "engine/internal/SceneBuilder.h"

using namespace engine;

namespace {

enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };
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
};
void Configured::Describe(TypeBuilder<Configured>& type) {
    type.Field("speed", &Configured::speed)
        .Field("mood", &Configured::mood)
        .Field("parts", &Configured::parts)
        .Field("target", &Configured::target)
        .Field("tint", &Configured::tint)
        .Field("response", &Configured::response);
}
ENGINE_DEFINE_TYPE(Configured)

class DataErrorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Configured>();
        DescribeEnum<Mood>({{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"}});
        DescribeEnum<Parts>({{Parts::None, "None"}, {Parts::Wheels, "Wheels"}, {Parts::Blades, "Blades"},
                             {Parts::Lights, "Lights"}},
                            true);
    }

    static std::string LoadError(const std::string& objectJson) {
        try {
            const auto document = DataDocument::Parse(R"({"objects": [)" + objectJson + "]}", "scenes/Broken.json");
            SceneBuilder::BuildDocument(document.Root(), "scenes/Broken.json");
        } catch (const DataError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(DataErrorTest, ReadsEveryKindOfValue) {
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
    EXPECT_EQ(c->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_FLOAT_EQ(c->response.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(c->response.Evaluate(0.75f), 1.0f);
}

TEST_F(DataErrorTest, MessagesNameFileObjectAndField) {
    struct Case {
        const char* json;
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
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST_F(DataErrorTest, AFailedLoadLeavesNoObjectsBehind) {
    SceneObject::Create("Existing");
    LoadError(R"({"name": "Half", "children": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(FindObjectByPath("Half"), nullptr);
    EXPECT_NE(FindObjectByPath("Existing"), nullptr);
    EXPECT_THROW(SceneManager::LoadSceneNow("NoSuchScene"), DataError);
    EXPECT_NE(FindObjectByPath("Existing"), nullptr) << "a failed scene load keeps the current scene";
}

} // namespace
