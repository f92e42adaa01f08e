// Copies of templates and scene objects, and the handles that outlive them.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"
#include "engine/internal/SceneBuilder.h"

#include <type_traits>
#include <utility>

using namespace engine;

namespace {

// Builds objects from templates, scene documents and live objects, then checks where the
// references in each copy lead. Linker holds references directly and, through Settings, in a list
// inside a nested struct, so both routes are covered. A reference to something within the copied
// tree must lead to the matching part of the copy, while one to anything else keeps its target.
// The remaining tests follow Ref handles through destruction, slot reuse and conversion between
// types, where a handle that no longer fits gives null.
struct Settings {
    int count = 0;
    std::vector<Ref<Transform>> points;
    static void Describe(FieldListBuilder<Settings>& fields) {
        fields.Field("count", &Settings::count).Field("points", &Settings::points);
    }
};

class Linker : public Component {
    ENGINE_TYPE(Linker, Component)
public:
    // Nothing enforces what the names inside and outside say; each test chooses targets that match
    // them.
    Ref<SceneObject> inside;
    Ref<Transform> socket;
    Ref<SceneObject> outside;
    Settings settings;
    float speed = 1.0f;
    std::vector<int> numbers;
    int runtimeOnly = 0; // not serialised: not copied
};

// This list decides what a copy carries over. A member left out, such as runtimeOnly, has its
// default value in the copy. The nested settings are described by their own Describe.
void Linker::Describe(TypeBuilder<Linker>& type) {
    type.Field("inside", &Linker::inside)
        .Field("socket", &Linker::socket)
        .Field("outside", &Linker::outside)
        .Field("settings", &Linker::settings)
        .Field("speed", &Linker::speed)
        .Field("numbers", &Linker::numbers);
}
ENGINE_DEFINE_TYPE(Linker)

class InstantiateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Linker>();
    }
};

TEST_F(InstantiateTest, CopyOfATemplatePointsItsInternalReferencesIntoTheCopy) {
    SceneObject* source = Assets::LoadTemplate("templates/Linked.json");
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->ActiveInHierarchy()) << "templates never run";
    // Two copies of one template, so that a reference leading into the wrong copy would show up.
    SceneObject* first = Instantiate(*source);
    SceneObject* second = Instantiate(*source);
    auto* a = first->GetComponent<Linker>();
    auto* b = second->GetComponent<Linker>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->inside.Get(), &first->GetTransform().Find("Arm")->Object());
    EXPECT_EQ(a->socket.Get(), first->GetTransform().Find("Arm/Socket"));
    EXPECT_EQ(b->socket.Get(), second->GetTransform().Find("Arm/Socket"));
    ASSERT_EQ(a->settings.points.size(), 2u);
    // The redirection also reaches references held in a vector within a nested struct.
    EXPECT_EQ(a->settings.points[1].Get(), first->GetTransform().Find("Arm/Socket"));
    EXPECT_EQ(a->settings.count, 3);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->Tag(), "Weapon");
    EXPECT_EQ(first->Layer(), 3);
    // The object's own inactive flag is copied too, although the copy as a whole is active.
    EXPECT_FALSE(first->GetTransform().Find("Hidden")->Object().ActiveSelf());
}

TEST_F(InstantiateTest, TemplateInstanceInASceneTakesChangesAndLinksToOtherRoots) {
    // In "fields", a bare "Linker" means the component on the template's root, while
    // "Arm/Socket:Linker" puts the path of a descendant before the colon. The value "Other" names
    // another root of the same scene.
    const auto document = DataDocument::Parse(R"({"objects": [
        {"name": "Other"},
        {"template": "templates/Linked.json", "name": "Copy", "position": [5, 0],
         "fields": {"Linker": {"speed": 4}, "Arm/Socket:Linker": {"speed": 9, "outside": "Other"}}}]})",
                                              "scenes/Linking.json");
    std::vector<SceneObject*> roots = SceneBuilder::BuildDocument(document.Root(), "scenes/Linking.json");
    ASSERT_EQ(roots.size(), 2u);
    SceneObject* copy = roots[1];
    EXPECT_EQ(copy->Name(), "Copy");
    EXPECT_FLOAT_EQ(copy->GetComponent<Linker>()->speed, 4.0f);
    auto* socket = copy->GetTransform().Find("Arm/Socket")->Object().GetComponent<Linker>();
    EXPECT_FLOAT_EQ(socket->speed, 9.0f);
    EXPECT_EQ(socket->outside.Get(), roots[0]);
    // Changing some fields leaves the template's own links intact, and they still lead into this
    // copy.
    EXPECT_EQ(copy->GetComponent<Linker>()->socket.Get(), copy->GetTransform().Find("Arm/Socket"));

    const auto broken = DataDocument::Parse(R"({"objects": [
        {"template": "templates/Linked.json", "fields": {"Arm/Nope:Linker": {"speed": 1}}}]})",
                                            "scenes/Broken.json");
    // A path that matches no descendant is an error and is not skipped.
    try {
        SceneBuilder::BuildDocument(broken.Root(), "scenes/Broken.json");
        ADD_FAILURE() << "a change to a missing part must fail";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("no descendant 'Arm/Nope'"), std::string::npos) << e.what();
    }
}

TEST_F(InstantiateTest, CopyOfASceneObjectKeepsReferencesThatPointOutside) {
    SceneObject* anchor = SceneObject::Create("Anchor");
    SceneObject* original = SceneObject::Create("Original");
    SceneObject* child = SceneObject::Create("Child", &original->GetTransform());
    auto* linker = original->AddComponent<Linker>();
    linker->inside = child;
    linker->outside = anchor;
    // Set to something other than the default, so that the 0 found in the copy proves it was not
    // carried over.
    linker->runtimeOnly = 7;
    original->GetTransform().SetPosition({3, 4, 0});

    SceneObject* parent = SceneObject::Create("Parent");
    // With the parent at (10, 0, 0) and the copied local position (3, 4, 0), the copy ends up at
    // (13, 4, 0) in the world.
    parent->GetTransform().SetPosition({10, 0, 0});
    SceneObject* copy = Instantiate(*original, &parent->GetTransform());
    auto* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->inside.Get(), &copy->GetTransform().GetChild(0)->Object());
    EXPECT_EQ(copied->outside.Get(), anchor);
    EXPECT_EQ(copied->runtimeOnly, 0);
    // Local values are kept under the new parent.
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(13, 4, 0));

    // This overload replaces the original's position and rotation with the given ones.
    SceneObject* placed = Instantiate(*original, Vector3(1, 2, 0), Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(placed->GetTransform().Position(), Vector3(1, 2, 0));
    EXPECT_NEAR(placed->GetTransform().EulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(InstantiateTest, HandlesGoStaleWhenTheObjectIsDestroyedAndTheSlotReused) {
    SceneObject* object = SceneObject::Create("Doomed");
    auto* linker = object->AddComponent<Linker>();
    Ref<SceneObject> objectRef(object);
    Ref<Linker> componentRef(linker);
    Ref<Transform> transformRef(&object->GetTransform());
    Destroy(object);
    // Destruction takes effect during a frame, so the handles are checked only after one has run.
    Frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(transformRef.Get(), nullptr);
    // New objects reuse the slots with a new generation.
    SceneObject* next = SceneObject::Create("Next");
    // Adds the same component type again, so that a stale handle checking only slot and type could
    // wrongly find the new one.
    next->AddComponent<Linker>();
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

// A handle keeps the constness of what it was made from, and a bare slot only
// becomes a handle of the type the slot holds.
static_assert(!std::is_constructible_v<Ref<Transform>, const Transform*>);
static_assert(std::is_convertible_v<Ref<Transform>, Ref<const Transform>>);
// The reverse conversion would give write access through a handle meant for reading.
static_assert(!std::is_convertible_v<Ref<const Transform>, Ref<Transform>>);
static_assert(std::is_same_v<decltype(std::declval<Ref<const Transform>>().Get()), const Transform*>);

TEST_F(InstantiateTest, ASlotBecomesAHandleOnlyOfTheTypeItHolds) {
    SceneObject* object = SceneObject::Create("Typed");
    auto* linker = object->AddComponent<Linker>();
    const SlotId slot = Ref<Linker>(linker).Id();
    EXPECT_EQ(Ref<Linker>::FromSlot(slot).Get(), linker);
    // A base type also fits, since a Linker is a Component.
    EXPECT_EQ(Ref<Component>::FromSlot(slot).Get(), linker);
    // A mismatch gives null, not a pointer of the wrong type. The next check tries the opposite
    // direction.
    EXPECT_EQ(Ref<Transform>::FromSlot(slot).Get(), nullptr);
    EXPECT_EQ(Ref<Linker>::FromSlot(Ref<Transform>(&object->GetTransform()).Id()).Get(), nullptr);
    const Ref<const Linker> reader = Ref<Linker>(linker);
    EXPECT_EQ(reader.Get(), linker);
}

TEST_F(InstantiateTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject* object = SceneObject::Create("Object");
    Ref<Linker> ref(object->AddComponent<Linker>());
    Destroy(ref.Get());
    // Destroy only marks the component; it stays reachable until the frame has run.
    EXPECT_NE(ref.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(object->GetComponent<Linker>(), nullptr);
    // The transform counts as a component, which is why one remains.
    EXPECT_EQ(object->Components().size(), 1u) << "only the transform is left";
}

} // namespace
