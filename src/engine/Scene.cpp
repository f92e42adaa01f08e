/*
 * Loads scenes by parsing their JSON on another thread and swapping the result in as the active
 * scene. StartAsyncLoad queues a load; each FinishSceneLoads call polls the queue without
 * blocking, then builds, swaps and notifies on the calling thread. The SceneManager functions are
 * the entry points and work through World::Get().
 */
#include "Scene.h"

#include "DataError.h"
#include "Engine.h"
#include "Log.h"
#include "engine/internal/SceneBuilder.h"
#include "Time.h"
#include "engine/internal/World.h"

#include <chrono>
#include <future>

namespace engine {

struct SceneLoad::Worker {
    std::future<DataDocument> document;
    // Latched by FinishSceneLoads or WaitUntilRead, so Progress stays at 0 until one of them has
    // noticed the finished parse.
    bool ready = false;
};

float SceneLoad::Progress() const {
    if (_done) {
        return 1.0f;
    }
    if (_worker && _worker->ready) {
        return 0.9f;
    }
    return 0.0f;
}

// Blocks until parsing ends but leaves the result, or its exception, in the future for
// FinishSceneLoads to take.
void SceneLoad::WaitUntilRead() {
    if (_worker && !_worker->ready) {
        _worker->document.wait();
        _worker->ready = true;
    }
}

std::shared_ptr<SceneLoad> World::StartAsyncLoad(std::string name) {
    auto load = std::make_shared<SceneLoad>();
    load->_name = name;
    load->_worker = std::make_shared<SceneLoad::Worker>();
    const std::string file = "scenes/" + name + ".json";
    // Reading and parsing are the slow part and touch no engine state.
    load->_worker->document = std::async(std::launch::async, [file] { return SceneBuilder::ParseFile(file); });
    _asyncLoads.push_back(load);
    return load;
}

void World::FinishSceneLoads() {
    for (std::size_t i = 0; i < _asyncLoads.size();) {
        // This copy keeps the load and its worker alive after the erase below.
        std::shared_ptr<SceneLoad> load = _asyncLoads[i];
        SceneLoad::Worker& worker = *load->_worker;
        if (!worker.ready &&
            worker.document.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            worker.ready = true;
        }
        // A load that is held back stays queued without holding up those behind it.
        if (!worker.ready || !load->_allowActivation) {
            ++i;
            continue;
        }
        // The next load slides into slot i, so i is not advanced.
        _asyncLoads.erase(_asyncLoads.begin() + static_cast<std::ptrdiff_t>(i));
        const std::string file = "scenes/" + load->_name + ".json";
        try {
            // get() rethrows a parse error here, before the old scene is touched.
            std::vector<SceneObject*> roots = SceneBuilder::BuildDocument(worker.document.get().Root(), file);
            Scene* old = _activeScene;
            Scene& scene = CreateScene(load->_name);
            _activeScene = &scene;
            if (old != nullptr) {
                UnloadScene(*old);
            }
            // Set again because UnloadScene clears the active scene.
            _activeScene = &scene;
            TimeControl::SceneLoaded();
            ActivateLoadedRoots(roots, scene);
            load->_done = true;
            SceneBuilder::NotifyLoaded(scene);
        } catch (const DataError& e) {
            Engine::Fail(e.what());
            // A failed load also counts as done, so Progress returning 1 does not prove success.
            load->_done = true;
        }
    }
}

namespace SceneManager {

Scene& ActiveScene() { return World::Get().ActiveScene(); }

void LoadScene(std::string_view name) { World::Get().RequestSceneLoad(std::string(name)); }

void LoadSceneNow(std::string_view name) { World::Get().LoadSceneNow(std::string(name)); }

std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name) {
    return World::Get().StartAsyncLoad(std::string(name));
}

Scene& CreateEmptyScene(std::string name) {
    World& world = World::Get();
    Scene* old = &world.ActiveScene();
    Scene& scene = world.CreateScene(std::move(name));
    world.UnloadScene(*old);
    // UnloadScene clears the active scene; the new one takes its place.
    world.SetActiveScene(scene);
    TimeControl::SceneLoaded();
    return scene;
}

int OnSceneLoaded(std::function<void(Scene&)> listener) { return SceneBuilder::AddLoadedListener(std::move(listener)); }

} // namespace SceneManager

} // namespace engine
