// The arena's content data: every template, animator controller and settings
// file of the world side loads, every pooled template carries its pooled
// component, and a live copy of each runs its animations without a warning
// (a misspelt animated path or parameter is only logged, so this is where it
// shows).

#include "support/EngineFixture.h"

#include "arena/CurrencyBehaviour.h"
#include "arena/EnemyBot.h"
#include "arena/Weapon.h"

#include "engine/Core.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Returns paths relative to the asset root with forward slashes, the form the asset loaders are
// given in these tests. Subfolders are not searched, and a missing folder throws from the
// directory iterator.
std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    const std::filesystem::path root(GAME_ASSETS);
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
        }
    }
    // Directory iteration has no defined order; sorting makes the tests visit the files in the
    // same order on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

class ArenaWorldTemplatesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(GAME_ASSETS);
    }
};

TEST_F(ArenaWorldTemplatesTest, EveryTemplateAndControllerLoads) {
    for (const char* folder :
         {"templates/arena", "templates/bots", "templates/weapons", "templates/effects", "templates/game"}) {
        const std::vector<std::string> files = JsonFilesUnder(folder);
        // Without this check an empty folder would pass, because the loop below would have nothing
        // to test.
        EXPECT_FALSE(files.empty()) << folder;
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            // The inner check catches a null result and the outer one an exception. Both are
            // non-fatal, so one broken template is reported under its file name and the remaining
            // files are still loaded.
            EXPECT_NO_THROW(EXPECT_NE(Assets::LoadTemplate(file), nullptr));
        }
    }
    for (const char* folder : {"animation/arena", "animation/bots", "animation/weapons"}) {
        for (const std::string& file : JsonFilesUnder(folder)) {
            SCOPED_TRACE(file);
            EXPECT_NO_THROW(EXPECT_NE(Assets::Load<AnimatorController>(file), nullptr));
        }
    }
    EXPECT_NO_THROW(Assets::Load<PhysicsSettings>(PhysicsSettings::kDefaultPath));
    EXPECT_NO_THROW(Assets::Load<RenderSettings>("resources/RenderSettings.json"));
}

TEST_F(ArenaWorldTemplatesTest, PooledTemplatesCarryTheirComponentAndKind) {
    struct Case {
        const char* folder;
        int count;
    };
    // The counts are exact: adding or removing a bot or weapon template means changing the number
    // here as well.
    for (const Case c : {Case{"templates/bots", 9}, Case{"templates/weapons", 7}}) {
        const std::vector<std::string> files = JsonFilesUnder(c.folder);
        EXPECT_EQ(static_cast<int>(files.size()), c.count) << c.folder;
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            SceneObject* root = Assets::LoadTemplate(file);
            ASSERT_NE(root, nullptr);
            // The folder is a C string, so it is wrapped in a std::string to compare the text and
            // not the addresses.
            if (std::string(c.folder) == "templates/bots") {
                const auto* bot = root->GetComponent<game::EnemyBot>();
                ASSERT_NE(bot, nullptr);
                EXPECT_EQ(root->Tag(), "Enemy Bot");
                EXPECT_NE(bot->BotType(), game::PoolType::ObjectType::Unassigned);
                EXPECT_GE(bot->SocketCount(), 1);
                EXPECT_LE(bot->SocketCount(), 2);
            } else {
                const auto* weapon = root->GetComponent<game::Weapon>();
                ASSERT_NE(weapon, nullptr);
                EXPECT_EQ(root->Tag(), "Weapon");
                // A weapon template names both its type and its pool, and the two must agree with
                // the spawner's own mapping from type to pool.
                EXPECT_EQ(weapon->WeaponPoolType(),
                          game::SpawnController::DefaultPoolOf(weapon->WeaponType()));
                EXPECT_NE(root->GetComponent<BoxCollider2D>(), nullptr);
            }
        }
    }
    int twoSocketKinds = 0;
    for (const std::string& file : JsonFilesUnder("templates/bots")) {
        // The conditional covers the whole comparison, so each bot template adds 1 when it has two
        // sockets and 0 otherwise. The earlier loop limits each bot to one or two sockets; this
        // sum makes sure that at least two kinds have the second.
        twoSocketKinds +=
            Assets::LoadTemplate(file)->GetComponent<game::EnemyBot>()->SocketCount() == 2 ? 1 : 0;
    }
    EXPECT_GE(twoSocketKinds, 2);
    EXPECT_NE(Assets::LoadTemplate("templates/arena/BoltCoin.json")->GetComponent<game::CurrencyBehaviour>(),
              nullptr);
}

TEST_F(ArenaWorldTemplatesTest, LiveCopiesAnimateEveryStateWithoutAWarning) {
    // The capture begins before anything is loaded or instantiated, so warnings from those steps
    // are judged at the end along with those from the animations.
    testsupport::LogCapture log;
    std::vector<std::string> files = JsonFilesUnder("templates/bots");
    for (const std::string& file : JsonFilesUnder("templates/weapons")) {
        files.push_back(file);
    }
    files.push_back("templates/arena/BoltCoin.json");
    files.push_back("templates/arena/Arena.json");
    std::vector<SceneObject*> live;
    for (const std::string& file : files) {
        // Templates are shared assets, so the animations are played on instantiated copies.
        live.push_back(Instantiate(*Assets::LoadTemplate(file)));
    }
    Frames(2);
    // Every state of every animator once, so each clip's paths are bound.
    for (SceneObject* object : live) {
        std::vector<Animator*> animators;
        // Inactive children are included because parts that start hidden can have animators of
        // their own.
        object->GetComponentsInChildren(animators, IncludeInactive::Yes);
        for (Animator* animator : animators) {
            const AnimatorController* controller = animator->Controller();
            ASSERT_NE(controller, nullptr) << object->Name();
            for (const AnimatorState& state : controller->States()) {
                animator->Play(state.name, 0.0f);
                // Advancing the animator by hand applies the state just chosen. Without it the
                // next Play would replace that state before it had been evaluated, and the frames
                // after the loop would see just the last one.
                animator->Update(0.05f);
            }
        }
    }
    Frames(2);
    for (const auto& entry : log.entries) {
        // Log levels are ordered by severity, so everything below Warning passes. The message is
        // printed on failure because it names what went wrong.
        EXPECT_LT(entry.level, LogLevel::Warning) << entry.message;
    }
}

// A charging bot warns by colouring its lines; the idle animation, which
// runs every frame in between, leaves that colour alone (Spawn, Hit and Dead
// set the lines black themselves).
TEST_F(ArenaWorldTemplatesTest, IdleBotsLeaveTheirLinesColourToTheWarningFlash) {
    SceneObject* bot = Instantiate(*Assets::LoadTemplate("templates/bots/SpearheadBot.json"));
    Frames(1);
    std::vector<Animator*> animators;
    bot->GetComponentsInChildren(animators, IncludeInactive::Yes);
    std::vector<SpriteRenderer*> renderers;
    bot->GetComponentsInChildren(renderers, IncludeInactive::Yes);
    SpriteRenderer* lines = nullptr;
    for (SpriteRenderer* renderer : renderers) {
        // The conditional keeps the current pointer when the name does not match, so the search
        // runs through all renderers and ends with the last one named Lines, or null.
        lines = renderer->Object().Name() == "Lines" ? renderer : lines;
    }
    ASSERT_FALSE(animators.empty());
    ASSERT_NE(lines, nullptr);
    animators.front()->Play("Enemy Bot Idle", 0.0f);
    // The idle state is entered and evaluated once before the colour is set, so the later Update
    // tests the idle state while it is running and not the change into it.
    animators.front()->Update(0.05f);
    const Color warning(1.0f, 0.15f, 0.0f, 1.0f);
    lines->SetColor(warning);
    // If the idle clip animated the colour, this step would overwrite the warning value and the
    // exact comparison below would fail.
    animators.front()->Update(0.05f);
    EXPECT_EQ(lines->GetColor(), warning);
}

} // namespace
