#include "CoreFixture.h"

using namespace rc;
using namespace rc::test;

namespace {

// Writes "<hook>@<deltaTime>" so the test sees what the frame delta read in each hook.
class DeltaProbe : public Behaviour {
public:
    Journal* journal = nullptr;
    void onPhysicsStep() override { journal->add("step dt=" + std::to_string(world().deltaTime())); }
    void onFrame() override { journal->add("frame dt=" + std::to_string(world().deltaTime())); }
};

class CallLater : public Behaviour {
public:
    Journal* journal = nullptr;
    void onStart() override {
        startRoutine(routine());
        invoke([this] { journal->add("delayed"); }, 0.005);
    }
    void onLateFrame() override { journal->add("late"); }
    void onFrame() override { journal->add("frame"); }

private:
    Routine routine() {
        for (;;) {
            co_await nextFrame();
            journal->add("routine");
        }
    }
};

} // namespace

TEST(Frame, OrderOfOneFrame) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    auto& o = world.createObject("o");
    addRecorder(o, j, "a");
    world.advance(0.02);
    // Start before the first step; then the step, the frame and the late frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.step", "a.frame", "a.late"}));
}

TEST(Frame, RoutinesThenDelayedCallsBetweenFrameAndLateFrame) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    world.createObject("o").addComponent<CallLater>().journal = &j;
    world.advance(0.01); // start; the routine waits a frame, the delayed call is not due yet
    j.lines.clear();
    world.advance(0.01);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"frame", "routine", "delayed", "late"}));
}

TEST(Frame, PhysicsStepsFollowAccumulatedGameTime) {
    struct Case {
        double frame;
        int frames;
        float scale;
        int steps;
    };
    const Case cases[] = {
        {1.0 / 60, 60, 1.0f, 50},  // one second of 60 Hz frames: 50 steps
        {0.1, 10, 1.0f, 50},       // long frames catch up
        {0.02, 100, 0.0f, 0},      // time scale 0 freezes physics
        {0.02, 100, 0.00001f, 0},  // the pause scale all but freezes it
        {0.25, 4, 0.5f, 25},
    };
    for (const Case& c : cases) {
        Journal j; // outlives the world: its teardown still reports
        World world;
        auto& r = addRecorder(world.createObject("o"), j, "a");
        (void)r;
        world.setTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) {
            world.advance(c.frame);
        }
        EXPECT_EQ(static_cast<int>(j.count("a.step")), c.steps) << "frame " << c.frame << " scale " << c.scale;
    }
}

TEST(Frame, DeltaReadsFixedStepInsidePhysics) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    world.createObject("o").addComponent<DeltaProbe>().journal = &j;
    world.advance(0.04);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"step dt=0.020000", "step dt=0.020000", "frame dt=0.040000"}));
    world.setTimeScale(0.5f);
    j.lines.clear();
    world.advance(0.04);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"step dt=0.020000", "frame dt=0.020000"}));
    EXPECT_NEAR(world.time(), 0.06, 1e-9);
    EXPECT_NEAR(world.clock().unscaledTime, 0.08, 1e-9);
}
