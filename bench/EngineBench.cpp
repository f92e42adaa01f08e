// Engine overhead of a frame: N objects, each with a trivial per-frame component.

#include "AllocationCounter.h"

#include "engine/Core.h"
#include "engine/Reflect.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public engine::Component {
    ENGINE_TYPE(Ticker, engine::Component)
public:
    std::uint64_t ticks = 0;

protected:
    void OnFrame() override { ticks++; }
};
void Ticker::Describe(engine::TypeBuilder<Ticker>&) {}
ENGINE_DEFINE_TYPE(Ticker)

void ObjectFrame(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    engine::Engine::SetRenderEnabled(false);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject::Create("Ticker")->AddComponent<Ticker>();
    }
    // Warm up: first frames run the first-frame calls and size the lists.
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
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::Engine::Reset();
}

} // namespace

BENCHMARK(ObjectFrame)->Name("Engine/ObjectFrame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
