#pragma once
// The base of a configuration asset type of which exactly one instance is
// packaged under resources/. SingletonAsset<T>::Instance() finds it by type on
// first use and keeps it until the engine resets (which unloads every asset).
//
//   class PoolCollection : public SingletonAsset<PoolCollection> {
//       ENGINE_TYPE(PoolCollection, SingletonAsset<PoolCollection>)
//       ...
//   };
//   PoolCollection& pools = PoolCollection::Instance();

#include "diagnostics/Debug.h"

#include "engine/Assets.h"
#include "engine/DataError.h"
#include "engine/Engine.h"

#include <string>

namespace game {

template <class T> class SingletonAsset : public engine::Asset {
public:
    // Throws engine::DataError when no asset of T is packaged: a packaging
    // fault that stops whatever asked for it. Several are a warning, and the
    // first (in path order) is used.
    static T& Instance() {
        if (_cached != nullptr) {
            return *_cached;
        }
        const std::vector<T*> found = engine::Assets::LoadAll<T>();
        const std::string& type = T::StaticType().Name();
        if (found.empty()) {
            throw engine::DataError("resources/", "", "",
                                    "SingletonAsset: no instance of " + type + " was found in the resources");
        }
        if (found.size() > 1) {
            Debug::LogWarning("SingletonAsset: " + std::to_string(found.size()) +
                              " instances of the single-instance type " + type +
                              " are in the resources; remove the additional ones (using " +
                              found.front()->Path() + ")");
        }
        _cached = found.front();
        engine::Engine::AddResetListener(&SingletonAsset::Forget);
        return *_cached;
    }

    // The instance, or null when none is packaged (nothing is thrown or
    // logged): for parts that simply do without it, as in a test scene.
    static T* TryInstance() {
        if (_cached == nullptr && engine::Assets::LoadAll<T>().empty()) {
            return nullptr;
        }
        return &Instance();
    }

private:
    static void Forget() { _cached = nullptr; }

    static inline T* _cached = nullptr;
};

} // namespace game
