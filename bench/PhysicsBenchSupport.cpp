/*
 * Builds bare bodies and their fixtures from fixed settings and adds up the counters' tallies; a
 * body is created first, then each fixture is attached to it.
 */
#include "PhysicsBenchSupport.h"

#include "engine/Reflect.h"

namespace bench {

void ContactCounter::Describe(engine::TypeBuilder<ContactCounter>&) {}
ENGINE_DEFINE_TYPE(ContactCounter)

std::uint64_t TotalContacts(const std::vector<ContactCounter*>& counters) {
    std::uint64_t total = 0;
    for (const ContactCounter* counter : counters) {
        total += counter->contacts;
    }
    return total;
}

b2Body* BareBody(b2World& world, b2BodyType type, engine::Vector2 at, float angle) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(at.x, at.y);
    def.angle = angle;
    def.gravityScale = 0.0f;
    def.angularDamping = 0.05f;
    def.allowSleep = false;
    return world.CreateBody(&def);
}

void BareFixture(b2Body* body, const b2Shape& shape, bool sensor, const b2Filter& filter) {
    b2FixtureDef def;
    // CreateFixture clones the shape, so callers may pass a temporary or reuse one shape for many
    // bodies.
    def.shape = &shape;
    def.density = sensor ? 0.0f : 1.0f;
    def.friction = 0.4f;
    def.isSensor = sensor;
    def.filter = filter;
    body->CreateFixture(&def);
}

} // namespace bench
