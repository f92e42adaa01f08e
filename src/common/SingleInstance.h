#pragma once
// The single-instance rule of the long-lived controllers: the first component
// of a class to be created becomes its instance and its object is kept across
// scene loads; a later one destroys its own object and does nothing more.
//
//   bool ok = ClaimSingleInstance(_instance, *this);   // in OnCreated
//   if (!ok) return;
//
// The instance is held as a handle, so it reads as null once its object is
// gone (an engine reset in tests) and the next newcomer claims it.

#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace game {

template <class T> bool ClaimSingleInstance(engine::Ref<T>& instance, T& self) {
    T* current = instance.Get();
    if (current == &self) {
        return true;
    }
    if (current != nullptr && !current->IsDestroyed()) {
        engine::Destroy(&self.Object());
        return false;
    }
    instance = &self;
    engine::KeepAcrossSceneLoads(&self.Object());
    return true;
}

} // namespace game
