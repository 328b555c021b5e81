// One physics step of standard missiles in nearest-target mode, among tagged targets that walk
// about and 10,000 other objects. range(0) missiles, range(1) targets: 200 among 100, and 2,000
// among 10,000 (budget: 1 ms a step). The search is served by the world's spatial index of
// tagged objects, so it grows with the missiles, not with missiles times targets.

#include "game/missiles/MissileScript.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kOthers = 10000;

// A target that paces to and fro, as soldiers and tanks keep moving in a mission.
class Walker : public rc::Behaviour {
public:
    int steps = 0;
    void onPhysicsStep() override {
        const float pace = (steps++ / 50) % 2 == 0 ? 0.03f : -0.03f;
        transform().translate({pace, 0, pace}, rc::Space::World);
    }
};

void MissilesNearestTargetStep(benchmark::State& state) {
    const int missiles = static_cast<int>(state.range(0));
    const int targets = static_cast<int>(state.range(1));
    rc::World world;
    for (int n = 0; n < kOthers; ++n) {
        auto& o = world.createObject("prop");
        o.transform().setPosition({static_cast<float>(n % 100), 0, static_cast<float>(n / 100)});
    }
    // Targets spread over a square of the city, 4 m apart (400 m across at 10,000).
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(targets))));
    for (int n = 0; n < targets; ++n) {
        auto& t = world.createObject("target");
        t.setTag("Enemy");
        t.transform().setPosition(
            {static_cast<float>(n % side) * 4, 0, static_cast<float>(n / side) * 4});
        t.addComponent<Walker>().steps = n;
    }
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(missiles))));
    const float spacing = static_cast<float>(side) * 4 / static_cast<float>(perRow);
    for (int n = 0; n < missiles; ++n) {
        auto& o = world.createObject("missile");
        o.setTag("Missile");
        o.transform().setPosition({static_cast<float>(n % perRow) * spacing, 10,
                                   static_cast<float>(n / perRow) * spacing});
        auto& m = o.addComponent<Missiles::MissileScript>();
        m.typeOfTarget = Missiles::TargetType::targetNearestEnemy;
        m.maxDistance = 150;
        m.lifeTime = 1e9f; // fly for the whole run
        m.missileStability = 1;
    }
    world.advance(0.02); // start pass and a first step
    for (auto _ : state) {
        world.advance(0.02);
    }
    state.counters["missiles"] = missiles;
    state.counters["targets"] = static_cast<double>(world.findAllWithTag("Enemy").size());
}
BENCHMARK(MissilesNearestTargetStep)
    ->Args({200, 100})
    ->Args({2000, 10000})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
