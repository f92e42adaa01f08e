#pragma once
// A keyed registry of scene objects: each text key holds an ordered list of
// objects (the same object may appear several times, and under several keys).
// A key, once added, stays; emptying only clears its list. The lists hold
// handles, so an object destroyed meanwhile reads as null rather than dangling.
// Emptied when the engine resets.

#include "engine/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class GameHelper {
public:
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    GameHelper() = delete;

    static void AddToMemory(std::string_view key, engine::SceneObject* object);
    // Removes the object's first occurrence under the key.
    static void RemoveFromMemory(std::string_view key, engine::SceneObject* object);
    static void RemoveAllFromMemory(std::string_view key);
    static void ResetMemory();
    // The key's list itself, or null for an unknown key.
    static ObjectList* GetAllObjectsInMemory(std::string_view key);
    // A random entry of the key's list, or null.
    static engine::SceneObject* GetRandomObjectFromMemory(std::string_view key);
    static int ItemsInMemory(std::string_view key);
};

} // namespace game
