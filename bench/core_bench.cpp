// Frame dispatch against a plain loop of virtual calls (budget: at most 1.5 times as long), and
// tag lookups against scene size (budget: flat, 100,000 untagged objects cost what 1,000 do).

#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBehaviours = 10000;

class Trivial : public rc::Behaviour {
public:
    int counter = 0;
    void onFrame() override { ++counter; }
};

void FrameDispatch(benchmark::State& state) {
    rc::World world;
    for (int i = 0; i < kBehaviours; ++i) {
        world.createObject("o").addComponent<Trivial>();
    }
    world.advance(0); // start pass
    for (auto _ : state) {
        // A zero-length frame runs the frame hooks but no physics step.
        world.advance(0);
    }
}
BENCHMARK(FrameDispatch)->Unit(benchmark::kMicrosecond);

// The floor: the same behaviour objects, called through a plain loop of virtual calls.
void PlainVirtualLoop(benchmark::State& state) {
    rc::World world;
    std::vector<rc::Behaviour*> items;
    for (int i = 0; i < kBehaviours; ++i) {
        items.push_back(&world.createObject("o").addComponent<Trivial>());
    }
    for (auto _ : state) {
        for (rc::Behaviour* b : items) {
            b->onFrame();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void TagLookup(benchmark::State& state) {
    rc::World world;
    for (int i = 0; i < state.range(0); ++i) {
        world.createObject("untagged");
    }
    for (int i = 0; i < 10; ++i) {
        world.createObject("enemy").setTag("Enemy");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.findWithTag("Enemy"));
        benchmark::DoNotOptimize(world.findAllWithTag("Enemy").size());
    }
}
BENCHMARK(TagLookup)->Arg(1000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
