/*
 * Registers the rigid body, the box, circle and polygon colliders and the settings asset with the
 * type registry; a further physics type that data should name needs its own line here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/TypeInfo.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Rigidbody2D>();
    TypeRegistry::Register<BoxCollider2D>();
    TypeRegistry::Register<CircleCollider2D>();
    TypeRegistry::Register<PolygonCollider2D>();
    TypeRegistry::Register<PhysicsSettings>();
}

} // namespace engine
