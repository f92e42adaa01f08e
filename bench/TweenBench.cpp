// Cost of the tween system per frame, and heap allocations in steady play.

#include "AllocationCounter.h"

#include "engine/Core.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void StartEngine() {
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    engine::Engine::SetRenderEnabled(false);
}

template <class Setup>
void RunFrames(benchmark::State& state, int count, Setup setup) {
    StartEngine();
    for (int i = 0; i < count; ++i) {
        setup(engine::SceneObject::Create("Tweened")->GetTransform());
    }
    for (int i = 0; i < 3; ++i) {
        engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
    }
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
        allocations += scope.Count();
        frames++;
    }
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::Engine::Reset();
}

void MoveTweens(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), [](engine::Transform& t) {
        engine::Tween::Move(t, {5, 5, 0}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo).OnUpdate([] {});
    });
}

void Sequences(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), [](engine::Transform& t) {
        engine::Sequence s = engine::Sequence::Create();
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
    StartEngine();
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < count; ++i) {
        transforms.push_back(&engine::SceneObject::Create("Tweened")->GetTransform());
    }
    const auto restart = [&] {
        for (engine::Transform* t : transforms) {
            engine::Tween::Move(*t, {1, 0, 0}, 0.0f);
        }
    };
    for (int i = 0; i < 3; ++i) {
        restart();
        engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
    }
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        restart();
        engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
        allocations += scope.Count();
        frames++;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::Engine::Reset();
}

} // namespace

BENCHMARK(MoveTweens)->Name("Tween/Move")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sequences)->Name("Tween/Sequence")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Shakes)->Name("Tween/Shake")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Churn)->Name("Tween/RestartEveryFrame")->Arg(1000)->Unit(benchmark::kMicrosecond);
