// Lists whose entries are of different kinds: each entry names its kind, is
// built as that kind, written back with its kind and deep-copied with clones.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"
#include "engine/internal/SceneBuilder.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds a Script component from JSON text whose list mixes two record kinds, then checks it in
// memory, written back, and cloned. The "type" member of an entry selects the class to create, and
// the remaining members go to the fields that class and its base describe. SetUp must register the
// kinds before Build runs, since an unregistered name is an error. The error test feeds broken
// lists through the same Build and compares the exception's text.
class Step : public PolymorphicRecord {
    ENGINE_TYPE(Step, PolymorphicRecord)
public:
    std::string label;
};

class Wait : public Step {
    ENGINE_TYPE(Wait, Step)
public:
    float seconds = 0.0f;
};

class Point : public Step {
    ENGINE_TYPE(Point, Step)
public:
    Ref<SceneObject> target;
};

class Script : public Component {
    ENGINE_TYPE(Script, Component)
public:
    // The list owns its entries through base pointers, so the real kind shows only through a cast.
    // A null entry is legal and keeps its place in the list.
    std::vector<std::unique_ptr<Step>> steps;
    std::unique_ptr<Step> last;
};

void Step::Describe(TypeBuilder<Step>& type) { type.Field("label", &Step::label); }
// FieldRequired makes an entry without seconds an error, while label and target may be left out:
// the "last" entry in kScene has no label and still loads.
void Wait::Describe(TypeBuilder<Wait>& type) { type.Field("seconds", &Wait::seconds, FieldRequired()); }
void Point::Describe(TypeBuilder<Point>& type) { type.Field("target", &Point::target); }
void Script::Describe(TypeBuilder<Script>& type) { type.Field("steps", &Script::steps).Field("last", &Script::last); }
ENGINE_DEFINE_TYPE(Step)
ENGINE_DEFINE_TYPE(Wait)
ENGINE_DEFINE_TYPE(Point)
ENGINE_DEFINE_TYPE(Script)

constexpr const char* kScene = R"({"objects": [
    {"name": "Root", "components": [{"type": "Script",
        "steps": [{"type": "Wait", "seconds": 1.5, "label": "pause"},
                  {"type": "Point", "target": "Root/Mark"},
                  null],
        "last": {"type": "Wait", "seconds": 2}}],
     "children": [{"name": "Mark"}]}]})";

class PolymorphicRecordTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Script>();
        // Step is not registered as a kind itself, so the error for an unknown kind offers just
        // Wait and Point.
        TypeRegistry::RegisterKind<Wait>();
        TypeRegistry::RegisterKind<Point>();
    }

    static SceneObject* Build(const std::string& text) {
        const DataDocument document = DataDocument::Parse(text, "scenes/Kinds.json");
        // Returns the first root object, so the text must hold at least one. The parsed document
        // ends with this call, and the tests go on using the built objects without it.
        return SceneBuilder::BuildDocument(document.Root(), "scenes/Kinds.json").front();
    }
    static std::string ErrorOf(const std::string& steps) {
        try {
            // Splices the list into an otherwise valid scene, so an error can come only from the
            // entries under test.
            Build(R"({"objects": [{"name": "Root", "components": [{"type": "Script", "steps": )" + steps + "}]}]}");
        } catch (const DataError& e) {
            return e.what();
        }
        // Reached when the build succeeds. The empty result contains none of the expected
        // messages, so a missing error fails the test.
        return "";
    }
};

TEST_F(PolymorphicRecordTest, EachEntryIsBuiltAsTheKindItNames) {
    SceneObject* root = Build(kScene);
    const Script& script = *root->GetComponent<Script>();
    ASSERT_EQ(script.steps.size(), 3u);
    const auto* wait = dynamic_cast<const Wait*>(script.steps[0].get());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->seconds, 1.5f);
    EXPECT_EQ(wait->label, "pause");
    const auto* point = dynamic_cast<const Point*>(script.steps[1].get());
    ASSERT_NE(point, nullptr);
    // The path names a child that stands later in the text than the component, so the reference
    // has to resolve to an object declared after it.
    EXPECT_EQ(point->target.Get(), &root->GetTransform().GetChild(0)->Object());
    EXPECT_EQ(script.steps[2], nullptr);
    ASSERT_NE(dynamic_cast<const Wait*>(script.last.get()), nullptr);

    // Written back, every entry names its kind, and reads as the same list.
    DataDocument written;
    detail::WriteFields(Script::StaticType(), static_cast<const Component*>(&script), written.Writer());
    EXPECT_EQ(written.Root().Member("steps")[0].Member("type").String(), "Wait");
    EXPECT_EQ(written.Root().Member("steps")[1].Member("type").String(), "Point");
    // Null is written as null, not dropped, or the entries after it would move to other indexes.
    EXPECT_TRUE(written.Root().Member("steps")[2].IsNull());
    EXPECT_EQ(written.Root().Member("steps")[1].Member("target").String(), "Root/Mark");
}

TEST_F(PolymorphicRecordTest, ACloneOwnsCopiesThatPointIntoTheClone) {
    SceneObject* root = Build(kScene);
    SceneObject* copy = Instantiate(*root);
    Script& original = *root->GetComponent<Script>();
    const Script& cloned = *copy->GetComponent<Script>();
    ASSERT_EQ(cloned.steps.size(), 3u);
    EXPECT_NE(cloned.steps[0].get(), original.steps[0].get());
    // Changing the original after the copy was made shows that the two share no record: the clone
    // must still read 1.5. The unchecked cast relies on entry 0 of kScene being a Wait.
    static_cast<Wait&>(*original.steps[0]).seconds = 9.0f;
    EXPECT_FLOAT_EQ(static_cast<const Wait&>(*cloned.steps[0]).seconds, 1.5f);
    // The copied reference is redirected to the clone's own child, not left on the original's
    // Mark.
    EXPECT_EQ(static_cast<const Point&>(*cloned.steps[1]).target.Get(), &copy->GetTransform().GetChild(0)->Object());
    EXPECT_EQ(cloned.steps[2], nullptr);
    EXPECT_NE(cloned.last.get(), original.last.get());
}

TEST_F(PolymorphicRecordTest, BadEntriesNameTheFileObjectAndField) {
    // Each message is matched as a part of the error text. The first case spells out the whole
    // prefix with file and object, the others start at the field or the kind. In the third case
    // entry 0 is a valid Point, so the index in the path must be 1.
    const struct {
        const char* steps;
        const char* message;
    } cases[] = {
        {R"([{"type": "Jump"}])",
         "scenes/Kinds.json: object 'Root': field 'Script.steps[0]': unknown kind 'Jump' of Step (one of Wait, Point)"},
        {R"([{"seconds": 1}])", "field 'Script.steps[0]': expected {\"type\": \"<kind of Step>\""},
        {R"([{"type": "Point"}, {"type": "Wait", "label": "x"}])",
         "field 'Script.steps[1].seconds': missing, and Wait needs it"},
        {R"([{"type": "Wait", "seconds": 1, "speed": 2}])", "field 'Script.steps[0].speed': unknown field on Wait"},
        {R"([{"type": "Script"}])", "unknown kind 'Script' of Step"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.steps);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.steps << "\n" << error;
    }
}

} // namespace
