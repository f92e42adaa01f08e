/*
 * Gives arena tests a running world made from the fixture assets, plus helpers to spawn things,
 * look at them and wait for outcomes. SetUp loads the scene, fetches the three controllers, lets
 * one frame pass and then starts the game; turning the light ready is left to tests that call
 * LightGreen. The spawn helpers and the queries share the spawner's container, whose last child is
 * taken as the newest object. Time moves on through frames alone, so a test spawns first and then
 * steps until its condition holds.
 */
#pragma once
// A small arena for scenario tests (tests/fixtures/arena): controllers with a
// pool of every bot, weapon and the bolt coin, a starting light and the
// spawn points, with the game started and the light green.

#include "support/DataFolderTest.h"

#include "arena/EnemyBot.h"
#include "arena/StartingLight.h"
#include "arena/Weapon.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveGameController.h"
#include "services/PoolController.h"
#include "spawning/SpawnController.h"

#include "engine/Core.h"

#include <filesystem>
#include <vector>

namespace arenatest {

class ArenaWorldTest : public testsupport::DataFolderTest {
protected:
    game::WorldController* world = nullptr;
    game::SpawnController* spawner = nullptr;
    game::PoolController* pools = nullptr;

    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Assets::SetRoot(std::filesystem::path(TEST_FIXTURES) / "arena");
        engine::SceneManager::LoadSceneNow("ArenaWorld");
        world = game::WorldController::Instance();
        spawner = game::SpawnController::Instance();
        pools = game::PoolController::Instance();
        // A fatal failure here ends SetUp before the pointers are used, and GoogleTest then skips
        // the test body.
        ASSERT_NE(world, nullptr);
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(pools, nullptr);
        Frames(1);
        world->StartGame();
    }

    static void LightGreen() { game::StartingLight::Instance()->GameIsReady(); }

    // What is out of the pools now, in spawn order.
    std::vector<engine::SceneObject*> Spawned() const {
        std::vector<engine::SceneObject*> out;
        for (engine::Transform* child : spawner->SpawnedEntityContainer()->Children()) {
            // Children that are switched off but still parented to the container are left out, so
            // the result can be shorter than the child list.
            if (child->Object().ActiveInHierarchy()) {
                out.push_back(&child->Object());
            }
        }
        return out;
    }
    template <class T> std::vector<T*> SpawnedWith() const {
        std::vector<T*> out;
        for (engine::SceneObject* object : Spawned()) {
            // The component is looked up on the spawned object itself; objects without a T are
            // skipped and the spawn order is kept.
            if (T* component = object->GetComponent<T>()) {
                out.push_back(component);
            }
        }
        return out;
    }

    game::EnemyBot* SpawnBot(game::SpawnController::EditorEntityType type, engine::Vector3 at) {
        spawner->SpawnEntity(type, at);
        const std::vector<engine::Transform*>& children = spawner->SpawnedEntityContainer()->Children();
        // The new bot is read back as the container's last child. The result is null when the
        // container is empty or when that child has no EnemyBot, so callers check it.
        return children.empty() ? nullptr : children.back()->Object().GetComponent<game::EnemyBot>();
    }
    game::Weapon* SpawnWeapon(game::SpawnController::WeaponType type, engine::Vector3 at) {
        spawner->SpawnWeapon(type, at);
        const std::vector<engine::Transform*>& children = spawner->SpawnedEntityContainer()->Children();
        return children.empty() ? nullptr : children.back()->Object().GetComponent<game::Weapon>();
    }

    static int Score() { return game::SaveGameController::Instance()->SaveGameData().Score; }

    // Steps frames until `done` holds or `seconds` have passed; whether it held.
    template <class Predicate> static bool FramesUntil(Predicate done, float seconds) {
        // Seconds become whole frames at 60 per second, so 0.5 allows 30 frames. The condition is
        // tested before each step, which means one that already holds costs no frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) {
                return true;
            }
            Frames(1);
        }
        // The last frame stepped in the loop has not been judged yet, so the condition gets one
        // more look here.
        return done();
    }
};

} // namespace arenatest
