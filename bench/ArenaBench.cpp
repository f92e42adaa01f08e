// Cost of a whole headless frame of the game in a busy standard arena: the
// main scene with every part running (player, bots, weapons, hazards, coins,
// directors, screens, camera, audio), the autopilot steering through the
// joystick and the directors at their caps. Beside it, a bare b2World made of
// the same bodies and shapes, stepped once: what the physics alone would cost.
//
// The robot is made to outlast the measurement (its hit limit raised), so the
// arena stays busy instead of going to the game-over screen.

#include "AllocationCounter.h"
#include "ArenaSupport.h"

#include "engine/Core.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/Physics.h"
#include "engine/ui/internal/CanvasSystem.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Every repetition measures the same frames from the same state.
constexpr int kMeasuredFrames = 1200;

// Frames played and what the main thread allocated in them (the save
// writer's own allocations are not the frame's).
struct AllocationTally {
    std::uint64_t allocations = 0;
    std::uint64_t framesAllocating = 0;
    std::uint64_t frames = 0;
    std::uint64_t most = 0;

    template <class Run> void Frame(Run& arena) {
        bench::AllocationScope scope;
        arena.Frame();
        const std::uint64_t made = scope.ThreadCount();
        allocations += made;
        framesAllocating += made > 0 ? 1 : 0;
        most = std::max(most, made);
        frames++;
    }
};

void ArenaFrame(benchmark::State& state, bool mixing) {
    // Headless runs use the silent device; the loopback mixes every frame's
    // sound on this thread, as headless runs did before.
    if (mixing) {
        engine::AudioDevice::OpenLoopback(engine::LoopbackClock::EngineFrames);
    }
    bench::BusyArena arena;
    if (!arena.Ready()) {
        state.SkipWithError("the arena never reached the directors' caps");
        return;
    }
    AllocationTally tally;
    const std::uint64_t layoutsBefore = engine::ui::CanvasSystem::Get().LayoutRuns();
    for (auto _ : state) {
        tally.Frame(arena);
    }
    const auto frames = static_cast<double>(tally.frames);
    // Layout groups and fitters laid out again: only where the HUD changed.
    state.counters["layouts_per_frame"] =
        static_cast<double>(engine::ui::CanvasSystem::Get().LayoutRuns() - layoutsBefore) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(tally.allocations) / frames;
    state.counters["frames_allocating"] = static_cast<double>(tally.framesAllocating) / frames;
    state.counters["bots"] = arena.Bots();
    state.counters["weapons"] = arena.Weapons();
    state.counters["bodies"] = static_cast<double>(engine::FindAll<engine::Rigidbody2D>().size());
    state.counters["still_playing"] = arena.StillPlaying() ? 1 : 0;
    engine::AudioDevice::Close();
}

constexpr int kLongRunFrames = 30000;

// Plays kLongRunFrames frames of `run` and reports what the main thread
// allocated in them. BOLT_BRAWL_ALLOC_SITES=N prints the N most frequent
// allocating call stacks of those frames to stderr.
template <class Run> void CountLongRun(benchmark::State& state, Run& run) {
    const char* sites = std::getenv("BOLT_BRAWL_ALLOC_SITES");
    bench::TraceAllocationSites(sites != nullptr);
    AllocationTally tally;
    for (auto _ : state) {
        for (int frame = 0; frame < kLongRunFrames; ++frame) {
            tally.Frame(run);
        }
    }
    bench::TraceAllocationSites(false);
    if (sites != nullptr) {
        bench::PrintAllocationSites(stderr, std::atoi(sites));
    }
    state.counters["allocations"] = static_cast<double>(tally.allocations);
    state.counters["frames_allocating"] = static_cast<double>(tally.framesAllocating);
    state.counters["most_in_a_frame"] = static_cast<double>(tally.most);
}

// A long autopilot run from the busy arena: the main thread's allocations in
// every frame, saves and sound effects included, and the frames that made any.
void LongRunAllocations(benchmark::State& state) {
    bench::BusyArena arena;
    if (!arena.Ready()) {
        state.SkipWithError("the arena never reached the directors' caps");
        return;
    }
    CountLongRun(state, arena);
    state.counters["still_playing"] = arena.StillPlaying() ? 1 : 0;
}

// A fresh seeded autopilot run, game after game, as `--headless --autoplay`
// plays it. Warm-up is the scene's load and the frames until the autopilot has
// started its first game (the menus, the age question, the tutorial's first
// page); the pools are filled at load, so what comes after is play: every game
// over, interstitial, menu and new game of the next 30,000 frames is counted.
constexpr int kWarmUpLimitFrames = 60 * 120;

void AutoplayAllocations(benchmark::State& state) {
    bench::AutoplayRun run;
    int warmUp = 0;
    while (run.Autopilot().GamesStarted() == 0 && warmUp < kWarmUpLimitFrames) {
        run.Frame();
        ++warmUp;
    }
    if (run.Autopilot().GamesStarted() == 0) {
        state.SkipWithError("the autopilot never started a game");
        return;
    }
    CountLongRun(state, run);
    state.counters["warm_up_frames"] = warmUp;
    state.counters["games"] = run.Autopilot().GamesStarted();
}

// ---------------------------------------------------------------- the same bodies in bare Box2D

struct BareCopy {
    b2World world{b2Vec2(0.0f, 0.0f)};

    explicit BareCopy(const bench::BusyArena&) {
        std::vector<std::pair<const engine::Rigidbody2D*, b2Body*>> bodies;
        for (const engine::Rigidbody2D* rb : engine::FindAll<engine::Rigidbody2D>()) {
            bodies.emplace_back(rb, MakeBody(rb->GetBodyType(), rb->GetTransform(), rb->Velocity()));
        }
        for (const engine::Collider2D* collider : engine::FindAll<engine::Collider2D>()) {
            if (!collider->Enabled()) {
                continue;
            }
            const engine::Rigidbody2D* owner = collider->AttachedRigidbody();
            b2Body* body = nullptr;
            for (const auto& [rb, b] : bodies) {
                if (rb == owner) {
                    body = b;
                }
            }
            const engine::Transform* frame =
                owner != nullptr ? &owner->GetTransform() : &collider->GetTransform();
            if (body == nullptr) {
                body = MakeBody(engine::Rigidbody2D::BodyType::Static, collider->GetTransform(), {});
            }
            AddShape(*body, *collider, *frame);
        }
    }

    b2Body* MakeBody(engine::Rigidbody2D::BodyType type, const engine::Transform& transform,
                     engine::Vector2 velocity) {
        b2BodyDef def;
        def.type = type == engine::Rigidbody2D::BodyType::Dynamic     ? b2_dynamicBody
                   : type == engine::Rigidbody2D::BodyType::Kinematic ? b2_kinematicBody
                                                                      : b2_staticBody;
        const engine::Vector3 at = transform.Position();
        def.position.Set(at.x, at.y);
        def.angle = transform.EulerAngles().z * engine::Mathf::kDeg2Rad;
        def.linearVelocity.Set(velocity.x, velocity.y);
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        def.allowSleep = false;
        return world.CreateBody(&def);
    }

    // The collider's outline in the body's space, through both transforms.
    static b2Vec2 InBody(const engine::Transform& collider, const engine::Transform& body,
                         engine::Vector2 local) {
        const engine::Vector3 at =
            body.InverseTransformPoint(collider.TransformPoint({local.x, local.y, 0.0f}));
        return {at.x, at.y};
    }

    static void AddShape(b2Body& body, const engine::Collider2D& collider, const engine::Transform& frame) {
        const engine::Transform& own = collider.GetTransform();
        b2FixtureDef def;
        def.isSensor = collider.IsTrigger();
        def.density = 1.0f;
        b2CircleShape circle;
        b2PolygonShape polygon;
        std::vector<b2Vec2> points;
        const engine::Vector2 offset = collider.Offset();
        if (const auto* c = dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
            circle.m_p = InBody(own, frame, offset);
            circle.m_radius = c->Radius() * std::abs(own.LossyScale().x);
            def.shape = &circle;
        } else if (const auto* b = dynamic_cast<const engine::BoxCollider2D*>(&collider)) {
            const engine::Vector2 half = b->Size() * 0.5f;
            for (const engine::Vector2 corner :
                 {engine::Vector2{-half.x, -half.y}, engine::Vector2{half.x, -half.y},
                  engine::Vector2{half.x, half.y}, engine::Vector2{-half.x, half.y}}) {
                points.push_back(InBody(own, frame, offset + corner));
            }
        } else if (const auto* p = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
            for (const engine::Vector2 point : p->Points()) {
                if (points.size() < b2_maxPolygonVertices) {
                    points.push_back(InBody(own, frame, offset + point));
                }
            }
        }
        if (def.shape == nullptr) {
            if (points.size() < 3) {
                return;
            }
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            def.shape = &polygon;
        }
        body.CreateFixture(&def);
    }
};

void ArenaBareBox2DStep(benchmark::State& state) {
    bench::BusyArena arena;
    if (!arena.Ready()) {
        state.SkipWithError("the arena never reached the directors' caps");
        return;
    }
    BareCopy bare(arena);
    for (int step = 0; step < 50; ++step) {
        bare.world.Step(0.02f, 8, 3);
    }
    std::uint64_t allocations = 0;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        bare.world.Step(0.02f, 8, 3);
        allocations += scope.Count();
        steps++;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["bodies"] = bare.world.GetBodyCount();
}

} // namespace

BENCHMARK_CAPTURE(ArenaFrame, silent, false)
    ->Name("Game/ArenaFrame")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ArenaFrame, mixing, true)
    ->Name("Game/ArenaFrame/loopbackMixer")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ArenaBareBox2DStep)
    ->Name("Game/ArenaBareBox2DStep")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LongRunAllocations)
    ->Name("Game/LongRunAllocations/30000")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AutoplayAllocations)
    ->Name("Game/AutoplayAllocations/30000")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
