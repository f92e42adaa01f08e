// Cost of the tween system per frame, and heap allocations in steady play.

#include "BenchSupport.h"

#include "engine/Core.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Objects and their tweens are made before the state reaches TimeFrames, so their creation is not
// in the measured time. setup runs once per object, which gives count tweens or sequences to
// divide the frame cost by.
template <class Setup>
void RunFrames(benchmark::State& state, int count, Setup setup) {
    bench::StartHeadlessEngine();
    for (int i = 0; i < count; ++i) {
        setup(engine::SceneObject::Create("Tweened")->GetTransform());
    }
    bench::WarmUp();
    const std::uint64_t frames = bench::TimeFrames(state);
    state.counters["ns_per_tween"] = bench::PerItem(count, frames);
    engine::Engine::Reset();
}

void MoveTweens(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), [](engine::Transform& t) {
        // The empty OnUpdate callback is there so that calling it is part of the measured cost.
        engine::Tween::Move(t, {5, 5, 0}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo).OnUpdate([] {});
    });
}

void Sequences(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), [](engine::Transform& t) {
        engine::Sequence s = engine::Sequence::Create();
        // One pass lasts 0.2 + 0.2 + 0.3 + 0.3 = 1.0 s. The second step brings the scale back to 1
        // before the punch, so each loop starts from the same size.
        s.Append(engine::Tween::Scale(t, {2, 2, 2}, 0.2f))
            .Append(engine::Tween::Scale(t, {1, 1, 1}, 0.2f))
            .AppendInterval(0.3f)
            .AppendCallback([] {})
            .Append(engine::Tween::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.3f));
        s.SetLoops(-1);
    });
}

void Shakes(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), [](engine::Transform& t) {
        engine::Tween::ShakePosition(t, 0.5f, 1.0f).SetLoops(-1);
    });
}

// Tweens that end and are replaced every frame: records are reused.
void Churn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::StartHeadlessEngine();
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < count; ++i) {
        transforms.push_back(&engine::SceneObject::Create("Tweened")->GetTransform());
    }
    // A duration of zero leaves nothing to play over later frames, so each call has to start one
    // new move per transform.
    const auto restart = [&] {
        for (engine::Transform* t : transforms) {
            engine::Tween::Move(*t, {1, 0, 0}, 0.0f);
        }
    };
    // Warming up with the same restart lets the tween records reach their working number before
    // timing begins.
    bench::WarmUp(3, restart);
    bench::TimeFrames(state, restart);
    engine::Engine::Reset();
}

} // namespace

// If the cost grows linearly, ns_per_tween comes out about equal at both sizes.
BENCHMARK(MoveTweens)->Name("Tween/Move")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sequences)->Name("Tween/Sequence")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Shakes)->Name("Tween/Shake")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Churn)->Name("Tween/RestartEveryFrame")->Arg(1000)->Unit(benchmark::kMicrosecond);
