// How the cost of a physics step grows with the number of bots: N bots built
// the way the arena builds them (a dynamic body with a round hull, and a
// weapon on a kinematic body of its own in a socket in front, its blade a
// trigger box), steered the same seeded way, through our physics world and
// through a bare b2World of the same bodies. The arena grows with N, so the
// bots stay as crowded as they are in play (and, once, far more), and the
// layers are the game's (bots, weapons, walls). Compare each count's pair of
// medians from one interleaved run.

#include "PhysicsBenchSupport.h"

#include "engine/Core.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using engine::Vector2;

constexpr float kStep = 0.02f;
constexpr float kHullRadius = 0.44f;
const Vector2 kSocket{0.0f, 0.6f};
const Vector2 kBladeSize{0.22f, 0.72f};
const Vector2 kBladeOffset{0.0f, 0.52f};
constexpr float kSpeed = 2.2f;
constexpr float kTurn = 0.1f; // of the way to the heading, each step
constexpr int kWarmUpSteps = 100;
// The game's layers for bots, weapons and walls, and which of them meet
// (settings/Physics.json): everything but weapons and walls, and walls and walls.
constexpr int kBotLayer = 10;
constexpr int kWeaponLayer = 11;
constexpr int kWallLayer = 12;

// Each bot drives to a target picked from a seeded generator and takes a new
// one when it gets there. Both worlds are driven from this, so they see the
// same moves whatever their contacts do.
class Steering {
public:
    Steering(int bots, float areaPerBot) : _half(0.5f * std::sqrt(areaPerBot * static_cast<float>(bots))) {
        for (int i = 0; i < bots; ++i) {
            Bot bot;
            bot.position = RandomPoint();
            bot.target = RandomPoint();
            bot.angle = Uniform() * 2.0f * engine::Mathf::kPi;
            _bots.push_back(bot);
        }
    }

    // Half the side of the square arena.
    float Half() const { return _half; }
    std::size_t Count() const { return _bots.size(); }
    Vector2 Position(std::size_t i) const { return _bots[i].position; }
    // Radians; the bot faces its local y axis along this plus a quarter turn.
    float Angle(std::size_t i) const { return _bots[i].angle; }

    void Advance() {
        for (Bot& bot : _bots) {
            if ((bot.target - bot.position).Magnitude() <= 0.1f) {
                bot.target = RandomPoint();
            }
            bot.position = Vector2::MoveTowards(bot.position, bot.target, kSpeed * kStep);
            const Vector2 to = bot.target - bot.position;
            if (to.SqrMagnitude() > 1e-6f) {
                const float heading = std::atan2(to.y, to.x) - 0.5f * engine::Mathf::kPi;
                bot.angle += kTurn * std::remainder(heading - bot.angle, 2.0f * engine::Mathf::kPi);
            }
        }
    }

private:
    struct Bot {
        Vector2 position, target;
        float angle = 0.0f;
    };

    float Uniform() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
    }
    Vector2 RandomPoint() {
        const float reach = _half - 1.5f;
        return {(2.0f * Uniform() - 1.0f) * reach, (2.0f * Uniform() - 1.0f) * reach};
    }

    float _half;
    std::uint32_t _state = 1;
    std::vector<Bot> _bots;
};

struct Wall {
    Vector2 center, size;
};

std::vector<Wall> WallsAround(float half) {
    const float side = 2.0f * half + 2.0f;
    return {{{0.0f, half + 0.5f}, {side, 1.0f}},
            {{0.0f, -half - 0.5f}, {side, 1.0f}},
            {{-half - 0.5f, 0.0f}, {1.0f, side}},
            {{half + 0.5f, 0.0f}, {1.0f, side}}};
}

// ---------------------------------------------------------------- our world

struct EngineBots {
    Steering steering;
    std::vector<engine::Transform*> bots;
    std::vector<engine::Rigidbody2D*> bodies;
    std::vector<bench::ContactCounter*> counters;

    EngineBots(int count, float areaPerBot) : steering(count, areaPerBot) {
        using engine::SceneObject;
        using BodyType = engine::Rigidbody2D::BodyType;
        for (std::size_t i = 0; i < steering.Count(); ++i) {
            SceneObject* bot = SceneObject::Create("Bot");
            bot->SetLayer(kBotLayer);
            bot->GetTransform().SetPosition(steering.Position(i));
            auto* body = bot->AddComponent<engine::Rigidbody2D>();
            body->SetFixedRotation(true);
            body->SetMass(2.0f);
            body->SetLinearDamping(4.0f);
            bot->AddComponent<engine::CircleCollider2D>()->SetRadius(kHullRadius);
            counters.push_back(bot->AddComponent<bench::ContactCounter>());
            SceneObject* socket = SceneObject::Create("Socket", &bot->GetTransform());
            socket->GetTransform().SetLocalPosition(kSocket);
            SceneObject* weapon = SceneObject::Create("Weapon", &socket->GetTransform());
            weapon->SetLayer(kWeaponLayer);
            weapon->AddComponent<engine::Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
            auto* blade = weapon->AddComponent<engine::BoxCollider2D>();
            blade->SetSize(kBladeSize);
            blade->SetOffset(kBladeOffset);
            blade->SetIsTrigger(true);
            counters.push_back(weapon->AddComponent<bench::ContactCounter>());
            bots.push_back(&bot->GetTransform());
            bodies.push_back(body);
        }
        for (const Wall& wall : WallsAround(steering.Half())) {
            SceneObject* object = SceneObject::Create("Wall");
            object->SetLayer(kWallLayer);
            object->GetTransform().SetPosition(wall.center);
            object->AddComponent<engine::BoxCollider2D>()->SetSize(wall.size);
        }
    }

    std::uint64_t Contacts() const { return bench::TotalContacts(counters); }

    void Move() {
        steering.Advance();
        for (std::size_t i = 0; i < bots.size(); ++i) {
            // Contacts never push a bot: gameplay takes back what they gave.
            if (bodies[i]->Velocity().SqrMagnitude() > 0.0f) {
                bodies[i]->SetVelocity({0.0f, 0.0f});
            }
            bots[i]->SetPositionAndRotation(
                steering.Position(i),
                engine::Quaternion::AngleAxis(steering.Angle(i) * engine::Mathf::kRad2Deg,
                                              engine::Vector3::Forward()));
        }
    }
};

template <int AreaPerBot> void EngineScale(benchmark::State& state) {
    engine::Engine::Reset();
    engine::RegisterPhysicsTypes(); // the world reads the game's layer settings
    engine::Engine::SetHeadless(true);
    engine::Engine::SetRenderEnabled(false);
    engine::Time::SetFixedDeltaTime(kStep);
    EngineBots world(static_cast<int>(state.range(0)), static_cast<float>(AreaPerBot));
    for (int step = 0; step < kWarmUpSteps; ++step) {
        world.Move();
        engine::Engine::Frame(kStep, kStep);
    }
    const std::uint64_t contactsBefore = world.Contacts();
    const std::uint64_t steps = bench::TimeSteps(state, [&] {
        world.Move();
        engine::Engine::Frame(kStep, kStep);
    });
    state.counters["callbacks_per_step"] =
        static_cast<double>(world.Contacts() - contactsBefore) / static_cast<double>(steps);
    engine::Engine::Reset();
}

// ---------------------------------------------------------------- bare Box2D

struct BareBots {
    Steering steering;
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> bots;
    std::vector<b2Body*> weapons;

    b2Body* Body(b2BodyType type, Vector2 at, float angle) { return bench::BareBody(world, type, at, angle); }
    static void Fixture(b2Body* body, const b2Shape& shape, bool sensor, int layer) {
        b2Filter filter;
        filter.categoryBits = static_cast<std::uint16_t>(1u << (layer - kBotLayer));
        filter.maskBits = layer == kBotLayer ? 0x7 : layer == kWeaponLayer ? 0x3 : 0x1;
        bench::BareFixture(body, shape, sensor, filter);
    }

    BareBots(int count, float areaPerBot) : steering(count, areaPerBot) {
        world.SetAllowSleeping(false);
        b2CircleShape hull;
        hull.m_radius = kHullRadius;
        b2PolygonShape blade;
        blade.SetAsBox(0.5f * kBladeSize.x, 0.5f * kBladeSize.y, b2Vec2(kBladeOffset.x, kBladeOffset.y),
                       0.0f);
        for (std::size_t i = 0; i < steering.Count(); ++i) {
            b2Body* bot = Body(b2_dynamicBody, steering.Position(i), steering.Angle(i));
            bot->SetFixedRotation(true);
            bot->SetLinearDamping(4.0f);
            Fixture(bot, hull, false, kBotLayer);
            b2MassData mass;
            bot->GetMassData(&mass);
            mass.mass = 2.0f;
            bot->SetMassData(&mass);
            bots.push_back(bot);
            weapons.push_back(Body(b2_kinematicBody, SocketOf(i), steering.Angle(i)));
            Fixture(weapons.back(), blade, true, kWeaponLayer);
        }
        for (const Wall& wall : WallsAround(steering.Half())) {
            b2PolygonShape box;
            box.SetAsBox(0.5f * wall.size.x, 0.5f * wall.size.y);
            Fixture(Body(b2_staticBody, wall.center, 0.0f), box, false, kWallLayer);
        }
    }

    Vector2 SocketOf(std::size_t i) const {
        const b2Rot rotation(steering.Angle(i));
        const b2Vec2 at = b2Mul(rotation, b2Vec2(kSocket.x, kSocket.y));
        return steering.Position(i) + Vector2{at.x, at.y};
    }

    void Move() {
        steering.Advance();
        for (std::size_t i = 0; i < bots.size(); ++i) {
            if (bots[i]->GetLinearVelocity().LengthSquared() > 0.0f) {
                bots[i]->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            }
            const Vector2 at = steering.Position(i);
            const float angle = steering.Angle(i);
            bots[i]->SetTransform(b2Vec2(at.x, at.y), angle);
            const Vector2 socket = SocketOf(i);
            weapons[i]->SetTransform(b2Vec2(socket.x, socket.y), angle);
        }
    }
};

template <int AreaPerBot> void BareScale(benchmark::State& state) {
    BareBots world(static_cast<int>(state.range(0)), static_cast<float>(AreaPerBot));
    for (int step = 0; step < kWarmUpSteps; ++step) {
        world.Move();
        world.world.Step(kStep, 8, 3);
    }
    bench::TimeSteps(state, [&] {
        world.Move();
        world.world.Step(kStep, 8, 3);
    });
}

} // namespace

// 8 square units per bot is about as crowded as a busy round; 2 is a pile-up,
// where touches begin and end by the hundred every step.
BENCHMARK_TEMPLATE(EngineScale, 8)
    ->Name("Scale/Bots")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BareScale, 8)
    ->Name("Scale/BareBox2D")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(EngineScale, 2)->Name("Scale/CrowdedBots")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BareScale, 2)->Name("Scale/CrowdedBareBox2D")->Arg(1000)->Unit(benchmark::kMicrosecond);
