#pragma once
// Scenes of tests/fixtures/arena with a spawner that has three spawn points
// (SpawnPoint1 at (-4, 0), SpawnPoint2 at (4, 0), SpawnPoint3 at (0, 3), no
// scatter), two overlapping circles, a rectangle and a ring, and the
// patterns of config/Patterns.json in two score bands (or three levels).

#include "support/DataFolderTest.h"

#include "arena/CurrencyBehaviour.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveGameController.h"
#include "services/PoolController.h"
#include "spawning/PatternSpawnTimer.h"
#include "spawning/SpawnController.h"
#include "spawning/SpawnIndicator.h"

#include "engine/Core.h"

#include <filesystem>
#include <string>
#include <vector>

namespace spawntest {

class SpawnTest : public testsupport::DataFolderTest {
protected:
    game::SpawnController* spawner = nullptr;
    game::WorldController* world = nullptr;

    void Load(const std::string& scene) {
        engine::Assets::SetRoot(std::filesystem::path(TEST_FIXTURES) / "arena");
        engine::SceneManager::LoadSceneNow(scene);
        spawner = game::SpawnController::Instance();
        world = game::WorldController::Instance();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(world, nullptr);
        Frames(1);
    }

    static void SetScore(int score) { game::SaveGameController::Instance()->SaveGameData().Score = score; }
    static int Score() { return game::SaveGameController::Instance()->SaveGameData().Score; }

    template <class T> std::vector<T*> SpawnedWith() const {
        std::vector<T*> out;
        for (engine::Transform* child : spawner->SpawnedEntityContainer()->Children()) {
            T* component = child->Object().GetComponent<T>();
            if (component != nullptr && child->Object().ActiveInHierarchy()) {
                out.push_back(component);
            }
        }
        return out;
    }
};

} // namespace spawntest
