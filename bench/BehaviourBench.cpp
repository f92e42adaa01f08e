// Cost of behaviour graphs: 100 entities chasing a moving target and
// wandering in a walled box, each casting its five avoidance rays every
// physics step. Reported per entity per frame, with the heap allocations of a
// steady frame (none is the goal).

#include "BenchSupport.h"

#include "app/GameTypes.h"
#include "behaviour/EntityBehaviour.h"
#include "behaviour/EntityBehaviourData.h"
#include "flow/WorldController.h"

#include "engine/Core.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr int kEntities = 100;

// The size is the full width and height: the wall at y = 5, 0.5 high, has its inner face at 4.75.
void Wall(engine::Vector3 at, engine::Vector2 size) {
    engine::SceneObject* wall = engine::SceneObject::Create("Wall");
    wall->GetTransform().SetPosition(at);
    wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

void BehaviourGraph(benchmark::State& state) {
    static const bool registered = (app::RegisterAllTypes(), true);
    (void)registered;
    bench::StartHeadlessEngine();
    engine::Assets::SetRoot(std::filesystem::path(TEST_FIXTURES));
    engine::Physics2D::SetGravity({0.0f, 0.0f});
    engine::SceneObject* world = engine::SceneObject::Create("World");
    world->AddComponent<game::WorldController>();
    // The new controller goes through one engine frame before a game is asked of it.
    engine::Engine::Frame(bench::kFrameSeconds, bench::kFrameSeconds);
    game::WorldController::Instance()->StartGame();

    Wall({0.0f, 5.0f, 0.0f}, {18.0f, 0.5f});
    Wall({0.0f, -5.0f, 0.0f}, {18.0f, 0.5f});
    Wall({-9.0f, 0.0f, 0.0f}, {0.5f, 10.0f});
    Wall({9.0f, 0.0f, 0.0f}, {0.5f, 10.0f});
    Wall({0.0f, 0.0f, 0.0f}, {3.0f, 1.0f});
    engine::SceneObject* target = engine::SceneObject::Create("Target");

    // Loaded once; all the entities refer to this same graph asset.
    auto* data = engine::Assets::Load<game::EntityBehaviourData>("behaviour/Swarm.json");
    for (int i = 0; i < kEntities; ++i) {
        engine::SceneObject* entity = engine::SceneObject::Create("Entity");
        // Kept inactive while it is assembled, so that activation finds the body, collider and
        // graph reference already in place.
        entity->SetActive(false);
        // A grid of ten by ten: i % 10 picks the column, from x = -8 to 8, and the integer
        // division i / 10 the row, from y = -4 to 4. Entity 37 is in column 7, row 3, at about
        // (4.44, -1.33).
        entity->GetTransform().SetPosition(
            {-8.0f + 16.0f * static_cast<float>(i % 10) / 9.0f, -4.0f + 8.0f * static_cast<float>(i / 10) / 9.0f, 0.0f});
        auto* body = entity->AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        body->SetFixedRotation(true);
        entity->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        auto* behaviour = entity->AddComponent<game::EntityBehaviour>();
        behaviour->EntityBehaviourData = engine::AssetRef<game::EntityBehaviourData>(data);
        entity->SetActive(true);
        behaviour->Setup(game::EditorEntityType::BulletBot, &target->GetTransform());
    }
    double clock = 0.0;
    // Warm-up and timed frames share this clock, so the target does not jump when timing begins.
    // It stays within 6 across and 3.5 up or down, inside the outer walls, and the unequal
    // frequencies keep its path from being a plain ellipse.
    const auto moveTarget = [&] {
        clock += bench::kFrameSeconds;
        target->GetTransform().SetPosition(
            {6.0f * static_cast<float>(std::cos(clock * 0.7)), 3.5f * static_cast<float>(std::sin(clock * 1.1)), 0.0f});
    };
    // Ten seconds of play, so the swarm has left its starting grid before anything is timed.
    bench::WarmUp(600, moveTarget);
    const std::uint64_t frames = bench::TimeFrames(state, moveTarget);
    state.counters["ns_per_entity_frame"] = bench::PerItem(kEntities, frames);
    engine::Engine::Reset();
}

} // namespace

BENCHMARK(BehaviourGraph)->Name("Behaviour/Graph/100")->Unit(benchmark::kMicrosecond);
