#pragma once
// Brings the world up to date with the transforms before a step or a query:
// colliders waiting to join are attached, bodies whose transforms moved are
// teleported, and colliders whose pose on their body changed (scale, offset,
// re-parenting) get new fixtures; a layer change is seen here too. Internal
// to the physics module.

#include <cstddef>

namespace engine {

class BodyTable;
class ColliderTable;

class TransformSync {
public:
    TransformSync(BodyTable& bodies, ColliderTable& colliders) : _bodies(bodies), _colliders(colliders) {}

    void Sync();

private:
    void SyncCollider(std::size_t row);

    BodyTable& _bodies;
    ColliderTable& _colliders;
};

} // namespace engine
