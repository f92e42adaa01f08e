#pragma once
// The 2D physics module over Box2D: rigid bodies, box, circle and polygon
// colliders, trigger and collision contacts (OnTrigger… and OnCollision… hooks
// of the colliders' objects and their bodies' objects), layers, ignored pairs
// and queries. Game code includes this header and nothing deeper.

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
