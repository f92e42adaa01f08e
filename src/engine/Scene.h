#pragma once
// Scenes: named trees of objects loaded from assets/scenes/<Name>.json. One
// scene is active at a time; objects kept across scene loads live in a
// separate scene that is never unloaded.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    const std::vector<Transform*>& Roots() const { return _roots; }
    bool IsKeptAcrossLoads() const { return _kept; }

private:
    friend class World;
    friend class Transform;
    std::string _name;
    std::vector<Transform*> _roots;
    bool _kept = false;
};

// A scene loading in the background. The file is read and parsed on a worker
// thread; the objects are built on the main thread once activation is allowed.
class SceneLoad {
public:
    // 0 to 0.9 while reading; 0.9 when ready to activate; 1 when done.
    float Progress() const;
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    // Blocks until the file is read and parsed (Progress() is then at least
    // 0.9). Headless runs use it so the frame a scene switches on does not
    // depend on how fast the machine reads.
    void WaitUntilRead();
    const std::string& SceneName() const { return _name; }

private:
    friend class World;
    struct Worker;
    std::string _name;
    bool _allowActivation = true;
    bool _done = false;
    std::shared_ptr<Worker> _worker;
};

namespace SceneManager {
Scene& ActiveScene();
// Loads the scene at the end of this frame, replacing the active scene.
void LoadScene(std::string_view name);
// Loads now (start-up and tests). Throws DataError on bad data.
void LoadSceneNow(std::string_view name);
std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
// A new empty active scene (tests and tools); the old active scene is unloaded.
Scene& CreateEmptyScene(std::string name);
// Called after a scene has been loaded and activated.
int OnSceneLoaded(std::function<void(Scene&)> listener);
} // namespace SceneManager

} // namespace engine
