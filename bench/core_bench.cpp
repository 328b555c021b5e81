// Frame dispatch against a plain loop of virtual calls, and tag lookups against scene size.

#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            double ns = r.GetAdjustedRealTime();
            if (name.rfind("FrameDispatch", 0) == 0) world_ = ns;
            if (name.rfind("PlainVirtualLoop", 0) == 0) plain_ = ns;
            if (name == "TagLookup/1000") small_ = ns;
            if (name == "TagLookup/100000") large_ = ns;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (world_ > 0 && plain_ > 0) {
            std::printf("frame dispatch / plain virtual loop over %d behaviours: %.2f (budget 1.5)\n", kBehaviours,
                        world_ / plain_);
        }
        if (small_ > 0 && large_ > 0) {
            std::printf("tag lookup, 100,000 vs 1,000 untagged objects: %.2f (budget: flat, ~1.0)\n", large_ / small_);
        }
    }

private:
    double world_ = 0, plain_ = 0, small_ = 0, large_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
