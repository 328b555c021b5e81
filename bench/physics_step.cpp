// One physics step of a busy scene: 500 dynamic bodies tumbling over a ground inside walls,
// among 100 trigger volumes that report to a behaviour. Budget: median under 2 ms, 99th
// percentile under 4 ms in Release.

#include "bench/Samples.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Times world.advance on a walled scene of moving bodies and trigger volumes. Scene builds the
// world and settles it in its constructor; PhysicsStep then calls kick() before each timed step,
// so applying the impulses is not measured. Counter components tally trigger callbacks, and their
// sum is reported per step at the end.
constexpr int kBodies = 500;
constexpr int kTriggers = 100;

// Enter, stay and exit add to the same total, so an overlap that lasts goes on counting while stay
// callbacks arrive.
class Counter : public rc::Behaviour {
public:
    long events = 0;
    void onTriggerEnter(rc::Collider&) override { ++events; }
    void onTriggerStay(rc::Collider&) override { ++events; }
    void onTriggerExit(rc::Collider&) override { ++events; }
};

struct Scene {
    rc::World world;
    std::vector<rc::Rigidbody*> bodies;
    std::vector<Counter*> counters;

    Scene() {
        world.addSystem<rc::PhysicsWorld>(world);
        auto box = [&](rc::Vec3 p, rc::Vec3 size) -> rc::BoxCollider& {
            rc::GameObject& o = world.createObject("static");
            o.transform().setPosition(p);
            auto& c = o.addComponent<rc::BoxCollider>();
            c.size = size;
            return c;
        };
        box({0, -0.5f, 0}, {60, 1, 60});
        box({-30, 5, 0}, {1, 10, 60});
        box({30, 5, 0}, {1, 10, 60});
        box({0, 5, -30}, {60, 10, 1});
        box({0, 5, 30}, {60, 10, 1});
        for (int i = 0; i < kTriggers; ++i) {
            // A 10 x 10 grid at 5 m spacing, from -22.5 to 22.5 on both axes: i = 37 is column 7,
            // row 3, so x = 12.5 and z = -7.5.
            auto& t = box({-22.5f + 5.0f * static_cast<float>(i % 10), 1,
                           -22.5f + 5.0f * static_cast<float>(i / 10)},
                          {2, 2, 2});
            t.isTrigger = true;
            counters.push_back(&t.gameObject().addComponent<Counter>());
        }
        for (int i = 0; i < kBodies; ++i) {
            rc::GameObject& o = world.createObject("body");
            // 25 columns by 20 rows, one body to each spot; from i = 250 on they start 1.5 higher.
            // For i = 260: x = -4, y = 2.5, z = 1.
            o.transform().setPosition({-24.0f + 2.0f * static_cast<float>(i % 25),
                                       1.0f + 1.5f * static_cast<float>(i / 250),
                                       -19.0f + 2.0f * static_cast<float>((i / 25) % 20)});
            if (i % 2 == 0) {
                o.addComponent<rc::BoxCollider>().size = {0.8f, 0.8f, 0.8f};
            } else {
                o.addComponent<rc::SphereCollider>().radius = 0.45f;
            }
            bodies.push_back(&o.addComponent<rc::Rigidbody>());
        }
        for (int i = 0; i < 10; ++i) {
            world.advance(rc::kPhysicsStep);
        }
    }

    // Keeps the scene busy (nobody falls asleep): a hop every half second.
    void kick(int stepIndex) {
        // Step 0 passes this test too, so the first measured step already carries a kick.
        if (stepIndex % 25 != 0) {
            return;
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Remainders centred on zero give -5 to 5 on x and -4 to 4 on z, varied by body and
            // step without a random source. For i = 3 at step 25: 46 % 11 - 5 = -3 and 64 % 9 - 4
            // = -3.
            float sx =
                static_cast<float>((i * 7 + static_cast<std::size_t>(stepIndex)) % 11) - 5.0f;
            float sz =
                static_cast<float>((i * 13 + static_cast<std::size_t>(stepIndex)) % 9) - 4.0f;
            bodies[i]->addForce({sx, 4, sz}, rc::ForceMode::VelocityChange);
        }
    }
};

void PhysicsStep(benchmark::State& state) {
    Scene scene;
    int stepIndex = 0;
    bench::Samples samples;
    for (auto _ : state) {
        scene.kick(stepIndex++);
        bench::timed(state, samples, [&] { scene.world.advance(rc::kPhysicsStep); });
    }
    samples.report(state);
    state.counters["bodies"] = kBodies;
    state.counters["triggers"] = kTriggers;
    long events = 0;
    for (const Counter* c : scene.counters) {
        events += c->events;
    }
    state.counters["triggerEvents/step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(stepIndex));
}
BENCHMARK(PhysicsStep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
