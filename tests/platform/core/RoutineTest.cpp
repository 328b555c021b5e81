#include "CoreFixture.h"

using namespace rc;
using namespace rc::test;

namespace {

class Waiter : public Behaviour {
public:
    double waitFor = 1.0;
    double endedAt = -1;
    int steps = 0;
    void onStart() override { startRoutine(run()); }

private:
    Routine run() {
        ++steps; // runs at once, up to the first wait
        co_await waitSeconds(waitFor);
        ++steps;
        endedAt = world().time();
    }
};

class Looper : public Behaviour {
public:
    int ticks = 0;
    Routine loop() {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }
};

// Starts a routine on another behaviour of the same object while that object is torn down.
class StartsOnTeardown : public Behaviour {
public:
    Looper* target = nullptr;
    bool inDisable = false;
    void onDisable() override {
        if (inDisable) {
            target->startRoutine(target->loop());
        }
    }
    void onDestroy() override {
        if (!inDisable) {
            target->startRoutine(target->loop());
        }
    }
};

class Invoker : public Behaviour {
public:
    int calls = 0;
    void tick() { ++calls; }
};

} // namespace

TEST(Routine, WaitEndsOnTheFrameThatReachesItsTime) {
    struct Case {
        double frame;
        double wait;
        int framesToEnd;
    };
    const Case cases[] = {
        {0.1, 1.0, 11},         // ten frames of 0.1 s after the start frame (within 1e-6)
        {1.0 / 60, 2.0, 121},   // 2 s at 60 Hz
        {0.3, 1.0, 5},          // the first frame past the time
    };
    for (const Case& c : cases) {
        World world;
        auto& w = world.createObject("o").addComponent<Waiter>();
        w.waitFor = c.wait;
        int frames = 0;
        while (w.endedAt < 0 && frames < 1000) {
            world.advance(c.frame);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToEnd) << "frame " << c.frame << " wait " << c.wait;
        EXPECT_EQ(w.steps, 2);
    }
}

TEST(Routine, TimeScaleFreezesOrAllButFreezes) {
    World world;
    auto& w = world.createObject("o").addComponent<Waiter>();
    w.waitFor = 1.0;
    world.advance(0.02);
    world.setTimeScale(0);
    for (int i = 0; i < 600; ++i) world.advance(0.1);
    EXPECT_LT(w.endedAt, 0) << "a time scale of 0 holds every wait";
    world.setTimeScale(0.00001f);
    for (int i = 0; i < 600; ++i) world.advance(0.1);
    EXPECT_LT(w.endedAt, 0) << "the pause scale all but freezes it";
    world.setTimeScale(1);
    for (int i = 0; i < 10; ++i) world.advance(0.1);
    EXPECT_GT(w.endedAt, 0);
}

TEST(Routine, EndsWhenItsObjectIsDeactivated) {
    World world;
    auto& o = world.createObject("o");
    auto& w = o.addComponent<Waiter>();
    world.advance(0.1);
    EXPECT_EQ(world.routineCount(), 1u);
    o.setActive(false);
    o.setActive(true);
    for (int i = 0; i < 20; ++i) world.advance(0.1);
    EXPECT_EQ(w.steps, 1) << "the routine ended and is not restarted";
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST(Routine, NoneOutlivesTheDestructionOfItsObject) {
    // The teardown runs onDisable across the tree, then onDestroy: a routine started from
    // either hook on a behaviour of the doomed tree must end with it.
    for (bool inDisable : {true, false}) {
        World world;
        auto& o = world.createObject("o");
        Looper* looper = nullptr;
        StartsOnTeardown* starter = nullptr;
        if (inDisable) { // the looper's own teardown has passed when the starter's onDisable runs
            looper = &o.addComponent<Looper>();
            starter = &o.addComponent<StartsOnTeardown>();
        } else { // the looper's teardown is still to come when the starter's onDestroy runs
            starter = &o.addComponent<StartsOnTeardown>();
            looper = &o.addComponent<Looper>();
        }
        starter->target = looper;
        starter->inDisable = inDisable;
        world.advance(0.01);
        world.destroy(o);
        world.advance(0.01);
        EXPECT_EQ(world.routineCount(), 0u) << (inDisable ? "onDisable" : "onDestroy");
        world.advance(0.01); // would resume a routine of a deleted behaviour
    }
}

TEST(DelayedCall, SurvivesDeactivationAndEndsWithDestruction) {
    World world;
    auto& o = world.createObject("o");
    auto& inv = o.addComponent<Invoker>();
    inv.invoke([&inv] { inv.tick(); }, 0.5);
    o.setActive(false);
    for (int i = 0; i < 10; ++i) world.advance(0.1);
    EXPECT_EQ(inv.calls, 1) << "delayed calls keep running on an inactive object";

    inv.invokeRepeating([&inv] { inv.tick(); }, 0.0, 0.1);
    world.advance(0.1); // runs at 0
    world.advance(0.1); // and 0.1 later
    EXPECT_EQ(inv.calls, 3);
    world.destroy(o);
    world.advance(0.1);
    EXPECT_EQ(world.delayedCallCount(), 0u);
}

// Calls due in one frame run soonest first, the first scheduled first among equals; one that
// cancels its owner's calls stops those still due, and what a call schedules waits for the
// next frame, however short its delay.
TEST(DelayedCall, ADueCallCancelsOrSchedulesOthers) {
    World world;
    auto& o = world.createObject("o");
    auto& inv = o.addComponent<Invoker>();
    auto& other = world.createObject("other").addComponent<Invoker>();
    std::vector<int> order;
    inv.invoke([&] { order.push_back(3); }, 0.2);
    other.invoke([&] { order.push_back(1); }, 0.1);
    inv.invoke([&] {
        order.push_back(2);
        inv.cancelInvokes();
        inv.invoke([&] { order.push_back(4); }, 0);
    }, 0.1);
    other.invoke([&] { order.push_back(5); }, 0.3);
    world.advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5}));
    world.advance(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(world.delayedCallCount(), 0u);
}

TEST(DelayedCall, ByRegisteredNameAndEarliestFirst) {
    World world;
    world.registry().add<Invoker>("Invoker").handler("tick", &Invoker::tick);
    auto& o = world.createObject("o");
    auto& inv = o.addComponent<Invoker>();
    std::vector<int> order;
    inv.invoke([&] { order.push_back(2); }, 0.2);
    inv.invoke([&] { order.push_back(1); }, 0.1);
    inv.invoke("tick", 0.05);
    world.advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(inv.calls, 1);
}
