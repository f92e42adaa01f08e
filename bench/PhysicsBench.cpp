// Cost of a physics step in a standard arena: our wrapper (engine objects,
// transform sync both ways, scanned kinematic triggers, callbacks) against the
// same bodies in a bare b2World with the same moves. Both steps run one after
// the other in one process, so their ratio is what to compare.
//
// The arena: one player (dynamic body, a solid box and a trigger circle on
// children), 9 bots (kinematic, a solid circle and a trigger circle on a
// child), 16 weapons (kinematic trigger boxes; 8 held in bots' sockets), 4
// walls and 4 corner pieces (static, solid) and 4 coins (kinematic triggers).
// Every step the bots drive along circles and the player steers, as gameplay
// does in its physics-step hooks.

#include "PhysicsBenchSupport.h"

#include "engine/Core.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using engine::Vector2;
using BodyType = engine::Rigidbody2D::BodyType;
using bench::ContactCounter;

constexpr int kBots = 9;
constexpr int kWeapons = 16;
// Weapon i below this count goes to bot i, so the value must not exceed kBots or kWeapons. With 9
// bots the last one carries nothing.
constexpr int kHeldWeapons = 8;
constexpr int kCoins = 4;
constexpr float kStep = 0.02f;
// In the bot's own space, so it turns with the bot. EngineArena gets that from a child transform,
// BareArena from a rotation worked out in Move.
const Vector2 kSocket{0.0f, 0.6f};

// Where everything is; both versions of the arena are built from this.
struct Layout {
    // Three columns 6 apart and three rows 3 apart, filled row by row: bot 5 is in column 2 and
    // row 1, so its centre is (6, 0).
    static Vector2 BotCenter(int i) {
        return {-6.0f + 6.0f * static_cast<float>(i % 3), -3.0f + 3.0f * static_cast<float>(i / 3)};
    }
    // A circle of radius 1 around the bot's centre, begun i radians in so the bots are out of
    // phase. Bot 0 turns 0.02 radians a step and bot 8 turns 0.036. The result depends on the two
    // arguments alone, which gives both arenas the same motion.
    static Vector2 BotPosition(int i, int step) {
        const float t =
            0.02f * static_cast<float>(step) * (1.0f + 0.1f * static_cast<float>(i)) + static_cast<float>(i);
        return BotCenter(i) + Vector2{std::cos(t), std::sin(t)};
    }
    // Radians, growing with the step and not wrapped. The expression for t must stay the same as
    // in BotPosition, or the heading drifts away from the place on the circle.
    static float BotAngle(int i, int step) {
        const float t =
            0.02f * static_cast<float>(step) * (1.0f + 0.1f * static_cast<float>(i)) + static_cast<float>(i);
        return t + engine::Mathf::kPi; // facing along the circle
    }
    // The speed stays 3 while the direction turns 0.05 radians a step. At 0.02 seconds a step that
    // is 2.5 radians a second, so an undisturbed player runs a circle of radius 3 / 2.5 = 1.2.
    static Vector2 PlayerVelocity(int step) {
        const float t = 0.05f * static_cast<float>(step);
        return Vector2{std::cos(t), std::sin(t)} * 3.0f;
    }
    // Takes the index among all weapons, so i starts at kHeldWeapons: weapon 8 lies at x = -7 and
    // weapon 15 at x = 7.
    static Vector2 FreeWeapon(int i) { return {-7.0f + 2.0f * static_cast<float>(i - kHeldWeapons), 4.5f}; }
    static Vector2 Coin(int i) { return {i % 2 == 0 ? -4.0f : 4.0f, i < 2 ? -5.0f : 5.0f}; }
    struct Wall {
        Vector2 center, size;
    };
    // Centres and full sizes. The inner faces lie at x = ±10 and y = ±6 (6.5 less half of 1), and
    // Corner repeats those numbers, so change them together.
    static constexpr std::array<Wall, 4> kWalls{{{{0.0f, 6.5f}, {22.0f, 1.0f}},
                                                 {{0.0f, -6.5f}, {22.0f, 1.0f}},
                                                 {{-10.5f, 0.0f}, {1.0f, 14.0f}},
                                                 {{10.5f, 0.0f}, {1.0f, 14.0f}}}};
    // Corner pieces: triangles in the corners, their right angle against the walls.
    static std::array<Vector2, 3> Corner(int i) {
        // Even pieces are on the left, the first two at the bottom: piece 0 is (-10, -6), (-8.5,
        // -6), (-10, -4.5). Mirroring on one axis reverses the winding, so pieces 1 and 2 run the
        // other way round from 0 and 3.
        const float sx = i % 2 == 0 ? -1.0f : 1.0f;
        const float sy = i < 2 ? -1.0f : 1.0f;
        return {{{10.0f * sx, 6.0f * sy}, {8.5f * sx, 6.0f * sy}, {10.0f * sx, 4.5f * sy}}};
    }
};

// ---------------------------------------------------------------- our wrapper

struct EngineArena {
    // Plain pointers to components created through the engine. The arena deletes none of them, so
    // they must not be used once the scene is gone.
    engine::Rigidbody2D* player = nullptr;
    std::vector<engine::Transform*> bots;
    std::vector<ContactCounter*> counters;

    EngineArena() {
        using engine::SceneObject;
        auto counted = [this](SceneObject* object) {
            counters.push_back(object->AddComponent<ContactCounter>());
        };
        auto body = [](SceneObject* object, BodyType type) {
            auto* rb = object->AddComponent<engine::Rigidbody2D>();
            rb->SetBodyType(type);
            return rb;
        };

        SceneObject* playerObject = SceneObject::Create("Player");
        player = body(playerObject, BodyType::Dynamic);
        // The two shapes sit on children while the body and the counter are on the parent.
        // BareArena makes them two fixtures of one body.
        SceneObject* hull = SceneObject::Create("Hull", &playerObject->GetTransform());
        hull->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 0.8f});
        SceneObject* pickup = SceneObject::Create("Pickup", &playerObject->GetTransform());
        auto* reach = pickup->AddComponent<engine::CircleCollider2D>();
        reach->SetRadius(0.7f);
        reach->SetIsTrigger(true);
        counted(playerObject);

        std::vector<engine::Transform*> sockets;
        for (int i = 0; i < kBots; ++i) {
            SceneObject* bot = SceneObject::Create("Bot");
            bot->GetTransform().SetPosition(Layout::BotPosition(i, 0));
            body(bot, BodyType::Kinematic);
            bot->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
            SceneObject* area = SceneObject::Create("Reach", &bot->GetTransform());
            auto* trigger = area->AddComponent<engine::CircleCollider2D>();
            trigger->SetRadius(0.9f);
            trigger->SetIsTrigger(true);
            SceneObject* socket = SceneObject::Create("Socket", &bot->GetTransform());
            socket->GetTransform().SetLocalPosition(kSocket);
            sockets.push_back(&socket->GetTransform());
            counted(bot);
            bots.push_back(&bot->GetTransform());
        }
        for (int i = 0; i < kWeapons; ++i) {
            // Parenting is what makes a held weapon follow its bot, so Move has no weapon code.
            // Free weapons have no parent and need a position of their own.
            engine::Transform* parent = i < kHeldWeapons ? sockets[static_cast<std::size_t>(i)] : nullptr;
            SceneObject* weapon = SceneObject::Create("Weapon", parent);
            if (parent == nullptr) {
                weapon->GetTransform().SetPosition(Layout::FreeWeapon(i));
            }
            body(weapon, BodyType::Kinematic);
            auto* blade = weapon->AddComponent<engine::BoxCollider2D>();
            blade->SetSize({0.3f, 1.0f});
            // Half the blade's height, so the box reaches from the weapon's origin to 1 above it.
            blade->SetOffset({0.0f, 0.5f});
            blade->SetIsTrigger(true);
            counted(weapon);
        }
        for (const Layout::Wall& wall : Layout::kWalls) {
            SceneObject* object = SceneObject::Create("Wall");
            object->GetTransform().SetPosition(wall.center);
            object->AddComponent<engine::BoxCollider2D>()->SetSize(wall.size);
        }
        for (int i = 0; i < 4; ++i) {
            // The corner points are already world coordinates, so the object is given no position;
            // setting one would shift the triangle off the walls.
            const auto corner = Layout::Corner(i);
            SceneObject::Create("Corner")->AddComponent<engine::PolygonCollider2D>()->SetPoints(
                {corner.begin(), corner.end()});
        }
        for (int i = 0; i < kCoins; ++i) {
            SceneObject* coin = SceneObject::Create("Coin");
            coin->GetTransform().SetPosition(Layout::Coin(i));
            body(coin, BodyType::Kinematic);
            auto* shape = coin->AddComponent<engine::CircleCollider2D>();
            shape->SetRadius(0.3f);
            shape->SetIsTrigger(true);
            counted(coin);
        }
    }

    // Bots are placed outright through their transforms, with the angle turned into degrees. The
    // player only gets a velocity, so its position comes out of the physics step and its
    // collisions.
    void Move(int step) {
        for (int i = 0; i < kBots; ++i) {
            bots[static_cast<std::size_t>(i)]->SetPositionAndRotation(
                Layout::BotPosition(i, step),
                engine::Quaternion::AngleAxis(Layout::BotAngle(i, step) * engine::Mathf::kRad2Deg,
                                              engine::Vector3::Forward()));
        }
        player->SetVelocity(Layout::PlayerVelocity(step));
    }

    std::uint64_t Contacts() const { return bench::TotalContacts(counters); }
};

void ArenaStep(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    engine::Engine::SetRenderEnabled(false);
    engine::Time::SetFixedDeltaTime(kStep);
    engine::RegisterPhysicsTypes(); // the world reads the game's physics settings, as in play
    EngineArena arena;
    int step = 0;
    // Warm up: first frames, contact lists and scratch space reach their size.
    for (; step < 100; ++step) {
        arena.Move(step);
        engine::Engine::Frame(kStep, kStep);
    }
    // Taken after the warm-up, so that only callbacks from the timed steps enter the average
    // below.
    const std::uint64_t contactsBefore = arena.Contacts();
    const std::uint64_t steps = bench::TimeSteps(state, [&] {
        // The step number carries on from the warm-up, so the first timed move continues the
        // motion without a jump.
        arena.Move(step++);
        engine::Engine::Frame(kStep, kStep);
    });
    state.counters["callbacks_per_step"] =
        static_cast<double>(arena.Contacts() - contactsBefore) / static_cast<double>(steps);
    engine::Engine::Reset();
}

// ---------------------------------------------------------------- bare Box2D

struct BareArena {
    // Gravity has no effect here, because BareBody gives each body a gravity scale of 0. The world
    // owns its bodies, so the pointers below last as long as it does.
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* player = nullptr;
    std::vector<b2Body*> bots;
    std::vector<b2Body*> heldWeapons;

    b2Body* Body(b2BodyType type, Vector2 at, float angle = 0.0f) {
        return bench::BareBody(world, type, at, angle);
    }
    static void Fixture(b2Body* body, const b2Shape& shape, bool sensor) {
        bench::BareFixture(body, shape, sensor);
    }
    static b2CircleShape CircleShape(float radius) {
        b2CircleShape circle;
        circle.m_radius = radius;
        return circle;
    }

    BareArena() {
        world.SetAllowSleeping(false);
        player = Body(b2_dynamicBody, {0.0f, 0.0f});
        b2PolygonShape hull;
        hull.SetAsBox(0.4f, 0.4f);
        Fixture(player, hull, false);
        Fixture(player, CircleShape(0.7f), true);
        // The hull's area of 0.8 × 0.8 at density 1 gives a mass of 0.64. Inertia is scaled by 1 /
        // 0.64 before the mass is overwritten, since it needs the old value. This has to follow
        // the fixtures: adding one with density recomputes the mass.
        b2MassData mass;
        player->GetMassData(&mass);
        mass.I *= 1.0f / mass.mass; // one unit of mass, as the wrapper gives it
        mass.mass = 1.0f;
        player->SetMassData(&mass);

        for (int i = 0; i < kBots; ++i) {
            b2Body* bot = Body(b2_kinematicBody, Layout::BotPosition(i, 0));
            Fixture(bot, CircleShape(0.5f), false);
            Fixture(bot, CircleShape(0.9f), true);
            bots.push_back(bot);
        }
        b2PolygonShape blade;
        // SetAsBox takes half extents, so this is the same 0.3 by 1 blade, centred 0.5 above the
        // origin.
        blade.SetAsBox(0.15f, 0.5f, b2Vec2(0.0f, 0.5f), 0.0f);
        for (int i = 0; i < kWeapons; ++i) {
            // Held weapons get their real place from the first Move, which therefore has to run
            // before the first world step.
            b2Body* weapon = Body(b2_kinematicBody, i < kHeldWeapons ? Vector2{} : Layout::FreeWeapon(i));
            Fixture(weapon, blade, true);
            if (i < kHeldWeapons) {
                heldWeapons.push_back(weapon);
            }
        }
        for (const Layout::Wall& wall : Layout::kWalls) {
            b2PolygonShape box;
            box.SetAsBox(wall.size.x * 0.5f, wall.size.y * 0.5f);
            Fixture(Body(b2_staticBody, wall.center), box, false);
        }
        for (int i = 0; i < 4; ++i) {
            const auto corner = Layout::Corner(i);
            std::array<b2Vec2, 3> points;
            for (std::size_t k = 0; k < 3; ++k) {
                points[k].Set(corner[k].x, corner[k].y);
            }
            b2PolygonShape triangle;
            // Set builds a convex hull from the points, so the differing winding of the corners
            // does not matter.
            triangle.Set(points.data(), 3);
            Fixture(Body(b2_staticBody, {}), triangle, false);
        }
        for (int i = 0; i < kCoins; ++i) {
            Fixture(Body(b2_kinematicBody, Layout::Coin(i)), CircleShape(0.3f), true);
        }
    }

    void Move(int step) {
        for (int i = 0; i < kBots; ++i) {
            const Vector2 at = Layout::BotPosition(i, step);
            const float angle = Layout::BotAngle(i, step);
            bots[static_cast<std::size_t>(i)]->SetTransform(b2Vec2(at.x, at.y), angle);
            if (i < kHeldWeapons) {
                // Does by hand what the socket's transform does in EngineArena. Bot 0 at step 0 is
                // at (-5, -3) with angle pi, which turns (0, 0.6) into (0, -0.6) and puts the
                // weapon at (-5, -3.6).
                const b2Rot rotation(angle);
                const b2Vec2 socket = b2Vec2(at.x, at.y) + b2Mul(rotation, b2Vec2(kSocket.x, kSocket.y));
                heldWeapons[static_cast<std::size_t>(i)]->SetTransform(socket, angle);
            }
        }
        const Vector2 velocity = Layout::PlayerVelocity(step);
        player->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
};

void BareBox2DStep(benchmark::State& state) {
    BareArena arena;
    int step = 0;
    // The same 100 steps as in ArenaStep, so both timed loops start at the same point of the
    // motion.
    for (; step < 100; ++step) {
        arena.Move(step);
        arena.world.Step(kStep, 8, 3);
    }
    bench::TimeSteps(state, [&] {
        arena.Move(step++);
        arena.world.Step(kStep, 8, 3);
    });
}

} // namespace

BENCHMARK(ArenaStep)->Name("Physics/ArenaStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBox2DStep)->Name("Physics/BareBox2DStep")->Unit(benchmark::kMicrosecond);
