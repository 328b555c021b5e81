// One navigation step of a street crowd: 200 agents crossing a 100 x 100 m block of ground
// with a grid of buildings, each given a new destination on arrival. Budget: median under
// 1 ms, 99th percentile under 2 ms.

#include "bench/Samples.h"

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Times single steps of the navigation system over a walkable floor with box obstacles. The world
// is built and its mesh rebuilt first, then agents get random starts and goals, and 100 unmeasured
// steps run before the measured loop. Agents that have arrived are sent elsewhere between measured
// steps, outside the timed lambda, so the choice of new goals is not measured.
constexpr int kAgents = 200;

rc::Vec3 somewhere(rc::Random& random) {
    return {random.range(-48.0f, 48.0f), 0, random.range(-48.0f, 48.0f)};
}

void NavStep200Agents(benchmark::State& state) {
    rc::World world;
    world.log().setEcho(false);
    auto& nav = world.addSystem<rc::NavigationSystem>(world);
    rc::GameObject& ground = world.createObject("Ground");
    // Half the floor's 0.2 thickness below zero, so its top face lies at y = 0, the height of the
    // points from somewhere().
    ground.transform().setPosition({0, -0.1f, 0});
    auto& floor = ground.addComponent<rc::BoxCollider>();
    floor.size = {100, 0.2f, 100};
    floor.navArea = rc::NavArea::Walkable;
    // Makes 7 x 7 = 49 buildings. Centres 13 apart and sides of 6 leave streets 7 wide; the
    // outermost faces, at 39 + 3 = 42, stay inside the floor's edge at 50.
    for (int x = -3; x <= 3; ++x) {
        for (int z = -3; z <= 3; ++z) {
            rc::GameObject& b = world.createObject("Building");
            b.transform().setPosition(
                {static_cast<float>(x) * 13.0f, 3, static_cast<float>(z) * 13.0f});
            auto& box = b.addComponent<rc::BoxCollider>();
            box.size = {6, 6, 6};
            box.navArea = rc::NavArea::Obstacle;
        }
    }
    if (!nav.rebuild()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    // A fixed seed repeats the same starts, priorities and first goals from run to run.
    rc::Random random(7);
    std::vector<rc::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        rc::GameObject& o = world.createObject("Walker");
        o.transform().setPosition(somewhere(random));
        auto& a = o.addComponent<rc::NavMeshAgent>();
        a.avoidancePriority = random.range(1, 100);
        a.setDestination(somewhere(random));
        agents.push_back(&a);
    }
    // Settle: every path request answered, the crowd in full flow.
    for (int i = 0; i < 100; ++i) {
        nav.onPhysicsStep(rc::kPhysicsStep);
    }
    bench::Samples samples;
    for (auto _ : state) {
        bench::timed(state, samples, [&] { nav.onPhysicsStep(rc::kPhysicsStep); });
        for (rc::NavMeshAgent* a : agents) {
            if (a->remainingDistance() == 0) {
                a->setDestination(somewhere(random));
            }
        }
    }
    state.counters["agents"] = static_cast<double>(nav.crowdSize());
    samples.report(state);
}
BENCHMARK(NavStep200Agents)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
