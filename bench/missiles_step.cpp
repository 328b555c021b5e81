// One physics step of 200 standard missiles in nearest-target mode, among 100 tagged targets
// and 10,000 other objects: the tag index keeps the search proportional to the targets.

#include "game/missiles/MissileScript.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMissiles = 200;
constexpr int kTargets = 100;
constexpr int kOthers = 10000;

void MissilesNearestTargetStep(benchmark::State& state) {
    rc::World world;
    for (int n = 0; n < kOthers; ++n) {
        auto& o = world.createObject("prop");
        o.transform().setPosition({static_cast<float>(n % 100), 0, static_cast<float>(n / 100)});
    }
    for (int n = 0; n < kTargets; ++n) {
        auto& t = world.createObject("target");
        t.setTag("Enemy");
        t.transform().setPosition(
            {static_cast<float>(n % 10) * 20, 0, 100 + static_cast<float>(n / 10) * 20});
    }
    for (int n = 0; n < kMissiles; ++n) {
        auto& o = world.createObject("missile");
        o.setTag("Missile");
        o.transform().setPosition(
            {static_cast<float>(n % 20) * 10, 10, static_cast<float>(n / 20) * 10});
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
    state.counters["missiles"] = kMissiles;
}
BENCHMARK(MissilesNearestTargetStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
