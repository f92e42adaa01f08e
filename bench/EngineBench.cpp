// Engine overhead of a frame: N objects, each with a trivial per-frame component.

#include "BenchSupport.h"

#include "engine/Core.h"
#include "engine/Reflect.h"

#include <benchmark/benchmark.h>

namespace {

// Does one virtual call and one increment per frame, so the time measured is nearly all the
// engine's own dispatch.
class Ticker : public engine::Component {
    ENGINE_TYPE(Ticker, engine::Component)
public:
    std::uint64_t ticks = 0;

protected:
    void OnFrame() override { ticks++; }
};
// No fields are described: ticks stays out of reflection.
void Ticker::Describe(engine::TypeBuilder<Ticker>&) {}
ENGINE_DEFINE_TYPE(Ticker)

void ObjectFrame(benchmark::State& state) {
    bench::StartHeadlessEngine();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject::Create("Ticker")->AddComponent<Ticker>();
    }
    bench::WarmUp();
    const std::uint64_t frames = bench::TimeFrames(state);
    // Divided by the object count, so the runs with 1000 and 10000 objects compare directly and
    // show whether the cost per object grows.
    state.counters["ns_per_object"] = bench::PerItem(count, frames);
    engine::Engine::Reset();
}

} // namespace

BENCHMARK(ObjectFrame)->Name("Engine/ObjectFrame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
