/*
 * Keeps lists of object handles under text keys in one registry, made on first use and dropped
 * when the engine resets. Only AddToMemory creates a key. The other calls that take a key go
 * through Find and, when it is unknown, log a warning and do nothing or return null or 0.
 */
#include "GameHelper.h"

#include "common/ListExtension.h"

#include "diagnostics/Debug.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <map>
#include <memory>

namespace game {

namespace {

using Registry = std::map<std::string, GameHelper::ObjectList, std::less<>>;

// A function-local static, so it is ready for its first caller whatever the order of static
// initialisation.
std::unique_ptr<Registry>& Storage() {
    static std::unique_ptr<Registry> registry;
    return registry;
}

void Forget() {
    Storage().reset();
}

Registry& GetRegistry() {
    std::unique_ptr<Registry>& registry = Storage();
    if (!registry) {
        registry = std::make_unique<Registry>();
        // The objects go with an engine reset; so do their keys.
        engine::Engine::AddResetListener(&Forget);
    }
    return *registry;
}

// The pointer leads into a map node, so adding other keys leaves it valid, but an engine reset
// destroys it; do not keep it across one.
GameHelper::ObjectList* Find(std::string_view key) {
    Registry& registry = GetRegistry();
    const auto it = registry.find(key);
    return it == registry.end() ? nullptr : &it->second;
}

void WarnUnknownKey(std::string_view operation, std::string_view key, std::string_view consequence) {
    Debug::LogWarning("GameHelper:" + std::string(operation) + " - Requested Key [" + std::string(key) +
                      "] does not exist in Memory - " + std::string(consequence));
}

} // namespace

void GameHelper::AddToMemory(std::string_view key, engine::SceneObject* object) {
    Registry& registry = GetRegistry();
    auto it = registry.find(key);
    if (it == registry.end()) {
        // The key is copied into a string only here; the transparent comparator lets lookups use
        // the view directly.
        it = registry.emplace(std::string(key), ObjectList{}).first;
    }
    it->second.emplace_back(object);
}

void GameHelper::RemoveFromMemory(std::string_view key, engine::SceneObject* object) {
    ObjectList* list = Find(key);
    if (list == nullptr) {
        WarnUnknownKey("RemoveFromMemory", key, "Command Ignored");
        return;
    }
    const auto it =
        std::find_if(list->begin(), list->end(),
                     [object](const engine::Ref<engine::SceneObject>& entry) { return entry == object; });
    if (it == list->end()) {
        const std::string name = object != nullptr ? object->Name() : "null";
        Debug::LogWarning("GameHelper:RemoveFromMemory - Requested Object [" + name +
                          "] does not exist in Key [" + std::string(key) + "] - Command Ignored");
        return;
    }
    // Erasing closes the gap and keeps the order of the remaining entries.
    list->erase(it);
}

void GameHelper::RemoveAllFromMemory(std::string_view key) {
    ObjectList* list = Find(key);
    if (list == nullptr) {
        WarnUnknownKey("RemoveAllFromMemory", key, "Command Ignored");
        return;
    }
    list->clear();
}

// Keys stay known after this, so later calls with them do not warn.
void GameHelper::ResetMemory() {
    for (auto& [key, list] : GetRegistry()) {
        list.clear();
    }
}

GameHelper::ObjectList* GameHelper::GetAllObjectsInMemory(std::string_view key) {
    ObjectList* list = Find(key);
    if (list == nullptr) {
        WarnUnknownKey("GetAllObjectsInMemory", key, "Returning null value");
    }
    return list;
}

engine::SceneObject* GameHelper::GetRandomObjectFromMemory(std::string_view key) {
    ObjectList* list = Find(key);
    if (list == nullptr) {
        WarnUnknownKey("GetRandomObjectFromMemory", key, "Returning null value");
        return nullptr;
    }
    // Null can also mean that the drawn entry's object has been destroyed; no warning is logged
    // then.
    return ListExtension::GetRandomItem(*list).Get();
}

int GameHelper::ItemsInMemory(std::string_view key) {
    ObjectList* list = Find(key);
    if (list == nullptr) {
        WarnUnknownKey("ItemsInMemory", key, "Returning null value");
        return 0;
    }
    // Entries of destroyed objects still count until they are removed.
    return static_cast<int>(list->size());
}

} // namespace game
