// The player's robot in a small arena: the drive in once the light is ready,
// steering from the keyboard through the joystick, the arena bounds, hits from
// enemy weapons and hazards, the 8-hit floor, the death timer with its lives
// and game over, weapon pickups, and the main-menu wander.

#include "support/EngineFixture.h"

#include "arena/PlayerBody.h"
#include "arena/PlayerController.h"
#include "arena/StartingLight.h"
#include "arena/Weapon.h"
#include "flow/WorldController.h"
#include "ui/UIController.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"

#include <SDL.h>

using namespace engine;
using game::PlayerBody;
using game::PlayerController;
using game::StartingLight;
using game::UIController;
using game::WorldController;
using State = WorldController::GameStateType;

namespace {

// Start and end of the drive in. The robot covers 2 units in about a second, which is why the
// tests expect y to be near 3 after 30 frames.
const Vector3 kBegin{0.0f, 4.0f, 0.0f};
const Vector3 kEntry{0.0f, 2.0f, 0.0f};

class PlayerTest : public testsupport::EngineTest {
protected:
    PlayerController* player = nullptr;
    PlayerBody* body = nullptr;
    WorldController* world = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // The screen size is fixed before the scene loads, so the result does not depend on the
        // display of the machine running the test.
        Screen::SetSizeOverride(800, 600);
        SceneManager::LoadSceneNow("PlayerArena");
        player = PlayerController::Instance();
        body = PlayerBody::Instance();
        world = WorldController::Instance();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(world, nullptr);
        Frames(1);
        UIController::Instance()->PushUI(UIController::UIType::Game);
        // The state is set directly and StartGame is not called, so the light stays as the scene
        // has it until a test calls GameIsReady.
        world->SetGameState(State::GamePlaying);
    }
    void TearDown() override {
        // Input state can outlast a test, so the keys are released and one frame is stepped to let
        // the release take effect before the engine fixture is torn down.
        for (SDL_Keycode key : {SDLK_d, SDLK_w}) {
            Key(SDL_KEYUP, key);
        }
        Frames(1);
        EngineTest::TearDown();
    }

    static void Key(Uint32 type, SDL_Keycode key) {
        // The event is zeroed and carries just its type and key symbol. The scancode stays 0, so
        // input code that reads scancodes would not see these keys.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        PlatformEvents::Dispatch(e);
    }
    // The path has to exist in the scene, as the lookup result is used without a null check.
    static Transform& At(const char* path) { return FindObjectByPath(path)->GetTransform(); }
    Vector3 Position() const { return player->PlayerTransform()->Position(); }

    // The light turns green and the robot drives in.
    void DriveIn() {
        StartingLight::Instance()->GameIsReady();
        // The drive takes about a second, or 60 frames; 70 leave a margin for its last step and
        // the arrival flag.
        Frames(70);
        ASSERT_TRUE(player->IsArrivedInitialMovementPoint());
    }
    // Brings a contact object onto the robot's body and takes it away again,
    // long enough for the physics steps to see both.
    void Touch(const char* path) {
        // The object is placed on the body and not on the player's transform, since the body takes
        // the hits. It is then parked at (30, 30), well outside the arena, whose edges are x ±8
        // and y ±4, so that the next touch is a new contact.
        At(path).SetPosition(body->GetTransform().Position());
        Frames(3);
        At(path).SetPosition({30.0f, 30.0f, 0.0f});
        Frames(3);
    }
    // Puts a free weapon on the robot, which keeps it.
    void Offer(const char* path) {
        // Unlike Touch, this leaves the object where it is, because a weapon that is picked up
        // becomes a child of the robot's socket.
        At(path).SetPosition(body->GetTransform().Position());
        Frames(3);
    }
    // Reads the object's own active flag, so it can be true while a parent is switched off.
    bool Shown(const char* path) const { return FindObjectByPath(path)->ActiveSelf(); }
    bool RobotBool(const char* name) const { return player->PlayerAnimator()->GetBool(name); }
};

TEST_F(PlayerTest, TheRobotDrivesInOnlyOnceTheLightIsReady) {
    EXPECT_EQ(Position(), kBegin);
    EXPECT_NEAR(player->PlayerTransform()->EulerAngles().z, 180.0f, 1e-3f) << "facing down the screen";
    Frames(30);
    EXPECT_EQ(Position(), kBegin);
    EXPECT_FALSE(Shown("Player/Confetti"));

    StartingLight::Instance()->GameIsReady();
    Frames(30);
    EXPECT_TRUE(Shown("Player/Confetti"));
    // The normal movement speed stays at zero during the drive in, and the check at the end
    // expects the full speed once the robot has arrived.
    EXPECT_FLOAT_EQ(player->PlayerMovementSpeed(), 0.0f);
    EXPECT_NEAR(Position().y, 3.0f, 0.1f) << "half way after half a second";
    EXPECT_FALSE(player->IsArrivedInitialMovementPoint());
    Frames(40);
    EXPECT_TRUE(player->IsArrivedInitialMovementPoint());
    EXPECT_EQ(Position(), kEntry);
    EXPECT_FLOAT_EQ(player->PlayerMovementSpeed(), player->PlayerMovementSpeedMax());
}

TEST_F(PlayerTest, ARobotElsewhereWhenTheLightTurnsReadyIsNotDrivenIn) {
    // Readiness alone is not enough to start the drive: a robot that is not at its start position
    // stays put, and its arrival flag remains false even after 90 frames.
    player->PlayerTransform()->SetPosition({-3.0f, 0.0f, 0.0f});
    StartingLight::Instance()->GameIsReady();
    Frames(90);
    EXPECT_EQ(Position(), Vector3(-3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(player->IsArrivedInitialMovementPoint());
}

TEST_F(PlayerTest, AnyDeflectionDrivesAtFullSpeedAndReleasingStopsAtOnce) {
    DriveIn();
    Key(SDL_KEYDOWN, SDLK_d);
    // The robot arrives facing down the screen, so it needs these frames to turn through a quarter
    // circle towards the right.
    Frames(60);
    const Vector3 heading = player->PlayerTransform()->Up();
    EXPECT_NEAR(heading.x, 1.0f, 0.01f) << "turned towards the stick";
    const Vector2 velocity = player->PlayerRigidbody()->Velocity();
    EXPECT_NEAR(velocity.Magnitude(), player->PlayerMovementSpeedMax(), 1e-3f);
    EXPECT_TRUE(Shown("Player/Left Fire"));
    EXPECT_TRUE(FindObjectByPath("Player/Wheel One")->GetComponent<Animator>()->GetBool("isWheelOneTurning"));
    EXPECT_NEAR(body->GetTransform().Position().x, Position().x, 1e-4f) << "the body follows";

    Key(SDL_KEYUP, SDLK_d);
    // A single frame is stepped on purpose: the velocity must be exactly zero at once, with no
    // slowing down, while the heading is kept.
    Frames(1);
    EXPECT_EQ(player->PlayerRigidbody()->Velocity(), Vector2::Zero());
    EXPECT_NEAR(player->PlayerTransform()->Up().x, heading.x, 1e-5f) << "the heading stays";
    EXPECT_FALSE(Shown("Player/Right Fire"));
    EXPECT_FALSE(
        FindObjectByPath("Player/Wheel Two")->GetComponent<Animator>()->GetBool("isWheelTwoTurning"));
}

TEST_F(PlayerTest, TheArenaBoundsCorrectBothAxesInOneFrame) {
    DriveIn();
    // Both coordinates are one unit too far, so (9, 5) must become (8, 4) after one frame;
    // correcting one axis per frame would leave the other outside.
    player->PlayerTransform()->SetPosition({9.0f, 5.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Position(), Vector3(8.0f, 4.0f, 0.0f));
    player->PlayerTransform()->SetPosition({-8.0f, -4.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Position(), Vector3(-8.0f, -4.0f, 0.0f)) << "exactly on an edge is inside";
}

TEST_F(PlayerTest, EnemyWeaponsCountOncePerHitStateAndOnlyAfterTheDriveIn) {
    Touch("Enemy Sword");
    EXPECT_EQ(body->NumHitsTaken(), 0) << "not before the robot has driven in";

    DriveIn();
    Touch("Enemy Sword");
    EXPECT_EQ(body->NumHitsTaken(), 1);
    EXPECT_TRUE(body->IsPlayerHit());
    EXPECT_TRUE(RobotBool("isPlayerHit"));
    Touch("Enemy Sword");
    EXPECT_EQ(body->NumHitsTaken(), 1) << "the hit state ignores further weapon hits";

    Touch("Wall Blade");
    EXPECT_EQ(body->NumHitsTaken(), 2) << "a hazard counts during the hit state";
    EXPECT_TRUE(Shown("Player/Body/Scar 1"));

    // These frames let the hit state run out, after which the same sword counts again and brings
    // the total to 3.
    Frames(40);
    EXPECT_FALSE(body->IsPlayerHit());
    EXPECT_FALSE(RobotBool("isPlayerHit"));
    Touch("Enemy Sword");
    EXPECT_EQ(body->NumHitsTaken(), 3);
}

TEST_F(PlayerTest, DeathNeedsEightHitsAndTheDeathTimerTakesALife) {
    // The fixture's limit is 3 hits and light smoke at 2; the steps gate both.
    for (int hit = 1; hit <= 7; ++hit) {
        // The robot has not driven in here, yet every touch counts: the drive-in condition applies
        // to enemy weapons and not to hazards. Hazards also count during the hit state, so seven
        // touches give seven hits without waiting.
        Touch("Wall Blade");
    }
    EXPECT_EQ(body->NumHitsTaken(), 7);
    EXPECT_FALSE(body->IsPlayerDead());
    EXPECT_TRUE(Shown("Player/Body/Light Smoke")) << "from 4 hits";
    EXPECT_TRUE(Shown("Player/Body/Scar 3"));
    EXPECT_FALSE(Shown("Player/Body/Scar 4"));

    Touch("Wall Blade");
    EXPECT_TRUE(body->IsPlayerDead());
    EXPECT_TRUE(Shown("Player/Body/Dark Smoke"));
    EXPECT_TRUE(Shown("Player/Body/Scar 5"));
    const auto* markerA = FindObjectByPath("UI/Canvas/Health A")->GetComponent<ui::Image>();
    // The expected alpha is 0x88 of 255, about 0.533. The tolerance is smaller than one step of
    // 1/255, so a neighbouring alpha value would fail.
    EXPECT_NEAR(markerA->GetColor().a, 0x88 / 255.0f, 1e-3f);
    EXPECT_EQ(FindObjectByPath("UI/Canvas/Health A/Overlay")->GetComponent<ui::Image>()->GetColor(),
              PlayerBody::LostLifeOverlayColor());
    Frames(2);
    EXPECT_TRUE(RobotBool("isPlayerDead"));

    // The robot is moved off its start position so that the return to it, checked below, is a
    // visible change.
    player->PlayerTransform()->SetPosition({-2.0f, -1.0f, 0.0f});
    Frames(60);
    EXPECT_EQ(body->PlayerCurrentLife(), 1);
    EXPECT_FALSE(body->IsPlayerDead());
    EXPECT_FALSE(RobotBool("isPlayerDead"));
    EXPECT_EQ(body->NumHitsTaken(), 0);
    EXPECT_FALSE(Shown("Player/Body/Scar 5"));
    EXPECT_EQ(Position(), kBegin) << "back at the start for the next life";
    // The arrival flag is cleared along with the position, so the next life begins with a drive in
    // of its own.
    EXPECT_FALSE(player->IsArrivedInitialMovementPoint());
    EXPECT_NEAR(markerA->GetColor().a, 0x88 / 255.0f, 1e-3f) << "the marker keeps showing the lost life";
    EXPECT_EQ(world->CurrentGameState(), State::GamePlaying);
}

TEST_F(PlayerTest, LosingTheLastLifeEndsTheGameWhereTheRobotStands) {
    // Each round starts by checking the remaining lives, 2 and then 1, lands the eight hits that
    // kill the robot and steps 60 frames for the death timer to take the life.
    for (int life = 2; life >= 1; --life) {
        ASSERT_EQ(world->CurrentGameState(), State::GamePlaying);
        ASSERT_EQ(body->PlayerCurrentLife(), life);
        for (int hit = 0; hit < 8; ++hit) {
            Touch("Wall Blade");
        }
        ASSERT_TRUE(body->IsPlayerDead());
        // The same move has two outcomes: after the first death the robot is sent back to the
        // start, after the last one it must still be standing here.
        player->PlayerTransform()->SetPosition({-2.0f, -1.0f, 0.0f});
        Frames(60);
    }
    EXPECT_EQ(world->CurrentGameState(), State::GameOver);
    EXPECT_EQ(Position(), Vector3(-2.0f, -1.0f, 0.0f)) << "no reset to the start";

    // The game-over screen shows both lives lost, until the next game starts.
    const auto alpha = [](const char* marker) {
        return FindObjectByPath(marker)->GetComponent<ui::Image>()->GetColor().a;
    };
    // The extra half second would reveal markers that are restored shortly after the game ends.
    Frames(30);
    EXPECT_NEAR(alpha("UI/Canvas/Health A"), 0x88 / 255.0f, 1e-3f);
    EXPECT_NEAR(alpha("UI/Canvas/Health B"), 0x88 / 255.0f, 1e-3f);
    // No frame is stepped after this call, so the markers must be back at alpha 0xB9, about 0.725,
    // and the lives at 2 by the time it returns.
    world->StartGame();
    EXPECT_NEAR(alpha("UI/Canvas/Health A"), 0xB9 / 255.0f, 1e-3f);
    EXPECT_NEAR(alpha("UI/Canvas/Health B"), 0xB9 / 255.0f, 1e-3f);
    EXPECT_EQ(body->PlayerCurrentLife(), 2);
}

TEST_F(PlayerTest, TouchingAFreeWeaponAttachesItAndASecondOneSwapsIt) {
    DriveIn();
    Offer("Axe");
    ASSERT_TRUE(body->IsWeaponEquipped());
    // The lookup goes through the socket's path, so finding the axe there already proves its new
    // parent.
    SceneObject* axe = FindObjectByPath("Player/Body/Socket/Axe");
    ASSERT_NE(axe, nullptr) << "parented to the socket";
    EXPECT_EQ(axe->Tag(), "Player Weapon");
    EXPECT_FLOAT_EQ(axe->GetTransform().LocalScale().x, 1.5f);
    EXPECT_EQ(body->GetWeaponType(), game::SpawnController::WeaponType::Axe);

    // The axe pointer is used again after the swap, so this relies on the old weapon being handed
    // back and not destroyed.
    Offer("Sword");
    EXPECT_EQ(axe->Tag(), "Weapon") << "the old weapon went back";
    EXPECT_FALSE(axe->GetComponent<BoxCollider2D>()->Enabled());
    // One entry shows that the sword replaced the axe in the list and was not added next to it.
    ASSERT_EQ(body->WeaponObjectList().size(), 1u);
    EXPECT_EQ(body->WeaponObjectList().front().Get()->Name(), "Sword");
    EXPECT_EQ(body->GetWeaponType(), game::SpawnController::WeaponType::Sword);
}

TEST_F(PlayerTest, OnTheMainMenuTheRobotWandersToItsWaypoint) {
    world->SetGameState(State::GameNotPlaying);
    UIController::Instance()->PushUI(UIController::UIType::MainMenu);
    // The state and the menu screen are set before the reset, because the position ResetPlayer
    // picks depends on them: here it is (0, -2) and not the start used in play.
    player->ResetPlayer();
    EXPECT_EQ(Position(), Vector3(0.0f, -2.0f, 0.0f));
    Frames(120);
    // With one waypoint the wander ends there and stays.
    EXPECT_EQ(Position(), At("Bounds/Waypoint").Position());
    EXPECT_EQ(player->WaypointIndex(), 0);
    EXPECT_TRUE(Shown("Player/Left Fire"));
}

} // namespace
