// Physics components and settings as designers write them.

#include "PhysicsTestSupport.h"

#include "engine/internal/SceneBuilder.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using physicstest::ContactLog;

namespace {

class DataTest : public physicstest::PhysicsTest {};

// Gives the text of the DataError raised while parsing or building the document, or an empty
// string when none is thrown. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::string& document) {
    try {
        SceneBuilder::BuildDocument(DataDocument::Parse(document, "scenes/Bad.json").Root(), "scenes/Bad.json");
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(DataTest, ASceneDescribesBodiesCollidersAndLayerMasks) {
    // The layer gets its name before the load, so that a mask written with layer names can
    // resolve. Bit 9 is the value 512.
    Physics2D::SetLayerName(9, "Bots");
    SceneManager::LoadSceneNow("PhysicsArena");
    SceneObject* bot = FindObjectByPath("Bot");
    ASSERT_NE(bot, nullptr);
    auto* body = bot->GetComponent<Rigidbody2D>();
    EXPECT_EQ(body->GetBodyType(), Rigidbody2D::BodyType::Kinematic);
    EXPECT_FLOAT_EQ(bot->GetComponent<CircleCollider2D>()->Radius(), 0.4f);
    EXPECT_EQ(bot->GetComponent<ContactLog>()->mask.value, 1u << 9);
    EXPECT_EQ(FindObjectByPath("Wall")->GetComponent<ContactLog>()->mask, LayerMask::Everything());
    auto* weaponBox = FindObjectByPath("Weapon")->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(weaponBox->IsTrigger());
    EXPECT_EQ(weaponBox->Size(), Vector2(0.3f, 1.0f));
    EXPECT_EQ(weaponBox->Offset(), Vector2(0.0f, 0.5f));
    EXPECT_EQ(FindObjectByPath("Corner")->GetComponent<PolygonCollider2D>()->Points().size(), 3u);

    Step(2);
    ContactLog* log = bot->GetComponent<ContactLog>();
    ASSERT_EQ(log->Kinds(), (std::vector<std::string>{"TriggerBegin:Weapon", "TriggerStay:Weapon"}));
    // Bot's log hears the contact, but the collider in it belongs to the child Reach. The cast
    // brings both sides of the comparison to the same pointer type.
    EXPECT_EQ(log->entries.front().contact.collider,
              static_cast<Collider2D*>(FindObjectByPath("Bot/Reach")->GetComponent<CircleCollider2D>()));
    // The corner's triangle stops a ray where its slope is.
    const auto hit = Physics2D::Raycast({5.0f, 5.0f}, {1.0f, 1.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Object(), FindObjectByPath("Corner"));
    // The ray starts at (5, 5) and climbs along x = y, so it meets the slope x + y = 14 at (7, 7),
    // about 2.83 along its reach of 10.
    EXPECT_NEAR(hit->point.x + hit->point.y, 14.0f, 1e-3f);
}

// Covers two moments of failure. Bad names in data throw while the scene is built, and bad numbers
// set from code are logged with the component and the object, while the body keeps its last good
// state.
TEST_F(DataTest, BadValuesNameTheFileTheObjectAndTheField) {
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the message starts with this text.
    EXPECT_EQ(
        ErrorOf(
            R"({"objects": [{"name": "Bot", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]}]})")
            .rfind("scenes/Bad.json: object 'Bot': field 'Rigidbody2D.bodyType'", 0),
        0u);
    const std::string unknownLayer = ErrorOf(
        R"({"objects": [{"name": "Bot", "components": [{"type": "ContactLog", "mask": ["Nowhere"]}]}]})");
    EXPECT_NE(unknownLayer.find("object 'Bot': field 'ContactLog.mask'"), std::string::npos) << unknownLayer;
    EXPECT_NE(unknownLayer.find("unknown layer 'Nowhere'"), std::string::npos);

    // Values that are well-formed but unusable are reported when the collider is built.
    testsupport::LogCapture capture;
    SceneObject* object = SceneObject::Create("Thing");
    // SetSize takes the negative width without complaint here; the report is expected only after
    // the step below.
    object->AddComponent<BoxCollider2D>()->SetSize({-1.0f, 1.0f});
    Step();
    EXPECT_TRUE(capture.Contains("BoxCollider2D.size on 'Thing'"));

    // Not-a-number from gameplay maths must not reach Box2D, which asserts.
    SceneObject* robot = Body("Robot", Rigidbody2D::BodyType::Dynamic, {1.0f, 2.0f});
    Box(robot, {1.0f, 1.0f});
    auto* body = robot->GetComponent<Rigidbody2D>();
    body->SetVelocity({NAN, 0.0f});
    robot->GetTransform().SetPosition({NAN, 0.0f, 0.0f});
    Step(2);
    EXPECT_TRUE(capture.Contains("Rigidbody2D.SetVelocity on 'Robot'"));
    EXPECT_TRUE(capture.Contains("the transform is not finite"));
    // Neither the bad velocity nor the bad transform may move the body from where it was built.
    EXPECT_EQ(body->Position(), Vector2(1.0f, 2.0f));
}

TEST_F(DataTest, SettingsNameLayersAndSayWhichPairsNeverTouch) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "bolt-brawl-physics-settings";
    std::filesystem::create_directories(root / "settings");
    const auto write = [&](const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // anything reads it. Opening it again for the second text replaces the first.
        std::ofstream(root / "settings/Physics.json") << text;
    };
    Assets::SetRoot(root);

    write(R"({"type": "PhysicsSettings", "gravity": [0, -2], "layers": ["Default", "Player", "Bots"],
              "ignoredLayerPairs": [["Bots", "Bots"]]})");
    // Layer numbers follow the order of the list, starting at 0, so Bots as the third name is
    // layer 2.
    EXPECT_EQ(LayerMask::NameToLayer("Bots"), 2) << "the world reads the settings by itself";
    EXPECT_FALSE(Physics2D::GetLayerCollision(2, 2));
    EXPECT_TRUE(Physics2D::GetLayerCollision(1, 2));
    EXPECT_EQ(Physics2D::Gravity(), Vector2(0.0f, -2.0f));

    // Bots was a known layer until here. The error expected below depends on the reset, and on the
    // new file, leaving no trace of that name.
    Engine::Reset();
    write(
        R"({"type": "PhysicsSettings", "layers": ["Default"], "ignoredLayerPairs": [["Default", "Bots"]]})");
    try {
        Assets::Load<PhysicsSettings>(PhysicsSettings::kDefaultPath);
        // Without this the test would pass silently if the load did not throw.
        ADD_FAILURE() << "an unknown layer must not load";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(),
                     "settings/Physics.json: field 'ignoredLayerPairs[0][1]': unknown layer 'Bots'");
    }
    std::filesystem::remove_all(root);
}
