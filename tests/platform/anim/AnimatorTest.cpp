/*
 * Checks how an Animator enters, holds and leaves its states, and what it records of plays,
 * triggers and bool parameters. Most tests take a committed controller from robot(), drive it with
 * play() or setTrigger(), and move time on with run(), since states only run out as the world
 * advances. The last test configures one through the component registry instead.
 */
#include "platform/anim/Animator.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace rc;

namespace {

struct AnimFixture : ::testing::Test {
    World world;
    AnimFixture() { world.log().setEcho(false); }

    // A robot's controller: Idle loops by default, the moves play once.
    Animator& robot() {
        // The states and the default are set before the commit, so the controller is already in
        // Idle when this returns, without a frame having passed.
        GameObject& o = world.stageObject("Robot");
        auto& a = o.addComponent<Animator>();
        a.states = {
            {"Idle", 1, true}, {"Combo_03", 2, false}, {"Roll2", 0.5f, false}, {"Run", 1, true}};
        a.defaultState = "Idle";
        world.commit(o);
        return a;
    }
    void run(double seconds, double frame = 0.1) {
        // Repeated addition of 0.1 drifts a little. The small margin keeps a sum just under the
        // target from adding a frame, so 1.9 seconds is 19 steps.
        for (double t = 0; t < seconds - 1e-9; t += frame)
            world.advance(frame);
    }
};

TEST_F(AnimFixture, PlayedStateReturnsToDefaultAfterItsLengthLoopsHold) {
    struct Case {
        const char* state;
        double before, after; // seconds: still in the state, back in default
        const char* atEnd;
    };
    // The two times add up to the state's length: Combo_03 lasts 2, so it holds at 1.9 and is back
    // in Idle at 2.0. Roll2 does the same at 0.4 and 0.5.
    const Case cases[] = {
        {"Combo_03", 1.9, 0.1, "Idle"},
        {"Roll2", 0.4, 0.1, "Idle"},
        {"Run", 5, 5, "Run"},   // loops until something else plays
        {"Idle", 5, 5, "Idle"}, // the default holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Animator& a = robot();
        EXPECT_EQ(a.currentState(), "Idle");
        a.play(c.state);
        run(c.before);
        EXPECT_EQ(a.currentState(), c.state);
        run(c.after);
        EXPECT_EQ(a.currentState(), c.atEnd);
    }
}

TEST_F(AnimFixture, PlayingAgainRestartsTheState) {
    Animator& a = robot();
    a.play("Combo_03");
    run(1.5);
    a.play("Combo_03");
    // 3 seconds have passed in all, more than the state's 2, so it can only still be running if
    // the second play began it afresh.
    run(1.5);
    EXPECT_EQ(a.currentState(), "Combo_03");
    EXPECT_EQ(a.plays(), (std::deque<std::string>{"Combo_03", "Combo_03"}));
}

TEST_F(AnimFixture, DisabledControllerRecordsPlaysButIsFrozen) {
    Animator& a = robot();
    a.setEnabled(false);
    a.play("Combo_03");
    // These 10 seconds do not count towards the state. Once enabled again it still has its full 2
    // seconds to run, 1.9 and then 0.1.
    run(10);
    EXPECT_EQ(a.currentState(), "Combo_03");
    EXPECT_EQ(a.plays().size(), 1u);
    a.setEnabled(true);
    run(1.9);
    EXPECT_EQ(a.currentState(), "Combo_03");
    run(0.1);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimFixture, PausedGameFreezesAnimation) {
    Animator& a = robot();
    a.play("Roll2");
    world.setTimeScale(0);
    run(5);
    EXPECT_EQ(a.currentState(), "Roll2");
}

TEST_F(AnimFixture, TriggersEnterTheirStateOthersAreOnlyRecorded) {
    Animator& a = robot();
    a.setTrigger("Run");
    EXPECT_EQ(a.currentState(), "Run");
    // Jump is not a state of this controller. As a trigger it is recorded and nothing is logged,
    // unlike an unknown name given to play().
    a.setTrigger("Jump");
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_EQ(a.triggers(), (std::deque<std::string>{"Run", "Jump"}));
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(AnimFixture, BoolParametersReadBackUnsetIsFalse) {
    Animator& a = robot();
    a.setBool("isCrouch", true);
    a.setBool("isStand", false);
    a.setBool("isStandInjured", true);
    a.setBool("isStandInjured", false);
    EXPECT_TRUE(a.getBool("isCrouch"));
    EXPECT_FALSE(a.getBool("isStand"));
    EXPECT_FALSE(a.getBool("isStandInjured"));
    EXPECT_FALSE(a.getBool("isMeditate"));
    EXPECT_EQ(a.currentState(), "Idle"); // parameters drive no transition
}

TEST_F(AnimFixture, UnknownStateIsIgnoredAndLoggedOncePerName) {
    Animator& a = robot();
    a.play("Combo_03");
    a.play("FlipKick");
    a.play("FlipKick");
    a.play("Giant2HandGrab");
    EXPECT_EQ(a.currentState(), "Combo_03");
    EXPECT_EQ(a.plays().size(), 1u);
    // One line for FlipKick, despite two attempts, and one for Giant2HandGrab. Ignored plays leave
    // no entry in plays() either.
    ASSERT_EQ(world.log().lines().size(), 2u);
    EXPECT_EQ(world.log().lines()[0].text, "Animator on \"Robot\" has no state \"FlipKick\"");
}

TEST_F(AnimFixture, AddedToALiveObjectEntersDefaultOnceConfigured) {
    // The component joins a live object before it has any states, so it cannot enter one yet and
    // the current state stays empty until the next frame.
    auto& a = world.createObject("Icon").addComponent<Animator>();
    a.states = {{"Pulse", 1, true}};
    EXPECT_EQ(a.currentState(), "");
    world.advance(0.1);
    EXPECT_EQ(a.currentState(), "Pulse"); // empty defaultState: the first state
}

TEST_F(AnimFixture, RecordKeepsTheMostRecentPlays) {
    Animator& a = robot();
    for (std::size_t i = 0; i < Animator::kRecordLimit + 5; ++i)
        a.play(i % 2 ? "Run" : "Roll2");
    // The list drops its oldest entries at the limit while playCount() goes on counting. The last
    // index is kRecordLimit + 4, so ending on Roll2 relies on the limit being even.
    EXPECT_EQ(a.plays().size(), Animator::kRecordLimit);
    EXPECT_EQ(a.playCount(), Animator::kRecordLimit + 5);
    EXPECT_EQ(a.plays().back(), "Roll2");
}

TEST(AnimRegistry, StatesAreConfiguredAsRecords) {
    World world;
    registerAnimComponents(world.registry());
    const ComponentType* t = world.registry().find("Animator");
    ASSERT_NE(t, nullptr);
    auto rec = std::make_shared<FieldRecord>();
    rec->fields = {{"name", FieldValue{std::string("Combo_02")}},
                   {"length", FieldValue{3.3}},
                   {"loop", FieldValue{true}}};
    GameObject& o = world.stageObject("o");
    auto& a = static_cast<Animator&>(t->create(o));
    EXPECT_EQ(t->field("states")->set(&a, FieldValue{FieldArray{FieldValue{rec}}}), "");
    EXPECT_EQ(t->field("defaultState")->set(&a, FieldValue{std::string("Combo_02")}), "");
    EXPECT_EQ(t->field("applyRootMotion")->set(&a, FieldValue{false}), "");
    ASSERT_EQ(a.states.size(), 1u);
    EXPECT_EQ(a.states[0].name, "Combo_02");
    EXPECT_FLOAT_EQ(a.states[0].length, 3.3f);
    EXPECT_TRUE(a.states[0].loop);
    EXPECT_FALSE(a.applyRootMotion);
    // The object was staged and never committed, so it is discarded rather than destroyed.
    world.discard(o);
}

} // namespace
