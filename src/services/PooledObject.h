#pragma once
// The base of every component whose object lives in a pool: the arena's
// entities (object pools), and the sound-effect player and pattern spawn
// timer (default pools). The pool calls Setup() when it lends an object from
// an object pool; the object calls ReturnToPool() when its use is over, which
// does its own bookkeeping and then hands it back to PoolController.
//
// Both are also named operations, so an animation event can end an effect
// ("ReturnToPool") and a designer's event can prepare one ("Setup").

#include "PoolType.h"

#include "engine/Component.h"

namespace game {

class PooledObject : public engine::Component {
    ENGINE_TYPE(PooledObject, engine::Component)
public:
    // The object pool this object belongs to (a designer setting).
    PoolType::ObjectType ObjectType = PoolType::ObjectType::Unassigned;

    // Makes the object ready for a new use.
    virtual void Setup() = 0;
    // Each kind knows what to undo before its pool takes it back.
    virtual void ReturnToPool() = 0;
};

} // namespace game
