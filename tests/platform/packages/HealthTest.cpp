/*
 * Checks the health rules of characters and enemies: death, the upper limit, recovery, and the
 * hooks the game can put into an enemy's health step. Writing health acts at once, marking death
 * and raising the event within the call. Recovery and the hooks run only as time advances, and a
 * hook that returns true ends that step before recovery.
 */
#include "PackagesFixture.h"

#include "platform/packages/EnemyAI.h"
#include "platform/packages/HealthController.h"

#include <vector>

namespace rc::test {
namespace {

using HealthTest = PackagesTest;

TEST_F(HealthTest, TheSetterMarksDeathOnceAndRaisesOneEvent) {
    struct Case {
        const char* name;
        std::vector<float> writes;
        bool dead;
        int events;
    };
    const Case cases[] = {
        {"above zero", {50, 1}, false, 0},
        {"exactly zero", {0}, true, 1},
        {"below zero, then further below", {-5, -20, -40}, true, 1},
        {"revived by a later write stays dead", {0, 80, 0}, true, 1},
    };
    // In the last case the first 0 marks death and raises the event. The 80 is stored but leaves
    // isDead set, so the second 0 raises nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& health = spawn("hero").addComponent<HealthController>();
        int events = 0;
        health.onDead.push_back([&](HealthController& h) {
            EXPECT_TRUE(h.isDead) << "the dead flag is set before the event";
            ++events;
        });
        for (float w : c.writes) {
            health.setCurrentHealth(w);
        }
        EXPECT_EQ(health.isDead, c.dead);
        EXPECT_EQ(events, c.events);
        // The setter stores what it is given, even below zero: the third case ends at -40.
        EXPECT_FLOAT_EQ(health.currentHealth, c.writes.back());
    }
}

TEST_F(HealthTest, ChangeHealthClampsToTheMaximum) {
    struct Case {
        float start;
        int change;
        float expected;
    };
    // 90 + 25 is cut to the maximum of 100, but 30 - 40 stays at -10: there is no lower limit.
    const Case cases[] = {{50, 25, 75}, {90, 25, 100}, {100, 1, 100}, {30, -40, -10}};
    for (const Case& c : cases) {
        auto& health = spawn("hero").addComponent<HealthController>();
        // Has to come before the test's own write, because starting fills the health and would
        // overwrite it.
        frames(1); // started: full health
        EXPECT_FLOAT_EQ(health.currentHealth, 100);
        health.setCurrentHealth(c.start);
        health.changeHealth(c.change);
        EXPECT_FLOAT_EQ(health.currentHealth, c.expected) << c.start << " + " << c.change;
    }
}

TEST_F(HealthTest, StartsFullWithAMaximumSetBeforeStartAndRecoversAfterItsDelay) {
    auto& health = spawn("hero").addComponent<HealthController>();
    health.maxHealth = 40; // as a spawner sets it on a fresh instance
    health.healthRecovery = 10;
    health.healthRecoveryDelay = 1;
    frames(1);
    EXPECT_FLOAT_EQ(health.currentHealth, 40);

    health.setCurrentHealth(20);
    seconds(0.9);
    EXPECT_FLOAT_EQ(health.currentHealth, 20) << "no recovery within the delay";
    seconds(1.1);
    // Two seconds after the write, one of them spent on the delay, leaves one second at 10 a
    // second: 20 + 10 = 30. The tolerance covers a step or two.
    EXPECT_NEAR(health.currentHealth, 30, 0.5f);
    // Another 5 s at that rate would add 50, so only the limit can hold it at 40.
    seconds(5);
    EXPECT_FLOAT_EQ(health.currentHealth, 40) << "recovery stops at the maximum";

    health.setCurrentHealth(0);
    seconds(3);
    EXPECT_FLOAT_EQ(health.currentHealth, 0) << "the dead do not recover";
}

// The game's kill rule as the game attaches it: count a dead enemy once and end the step.
struct KillRule {
    int kills = 0;
    std::vector<float> seen;
    bool operator()(EnemyAI& e) {
        seen.push_back(e.currentHealth);
        // The rule sets check_death itself, so a dead enemy passes this test once and later steps
        // fall through to false.
        if (e.currentHealth <= 0 && e.isDead && !e.check_death) {
            e.check_death = true;
            ++kills;
            return true;
        }
        return false;
    }
};

TEST_F(HealthTest, TheEnemyHealthStepRunsTheGameHookBeforeRecovery) {
    auto& enemy = spawn("enemy").addComponent<EnemyAI>();
    // At 50 steps a second this is exactly 1 point a step, which gives the 60, 61 and 62 below.
    enemy.healthRecovery = 50;
    frames(1);
    enemy.setCurrentHealth(60);

    std::vector<float> seen;
    enemy.healthStepHook = [&](EnemyAI& e) {
        seen.push_back(e.currentHealth);
        return false;
    };
    frames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 60) << "the hook sees the health before this step's recovery";
    EXPECT_FLOAT_EQ(seen[1], 61);
    EXPECT_FLOAT_EQ(enemy.currentHealth, 62);

    enemy.healthStepHook = [](EnemyAI&) { return true; };
    frames(5);
    EXPECT_FLOAT_EQ(enemy.currentHealth, 62) << "a hook that ends the step prevents recovery";
}

TEST_F(HealthTest, TheSharedHookCountsEachDeadEnemyOnceAtItsNextStep) {
    KillRule rule;
    // The lambda refers to the local rule, so the kills are counted where the test reads them. The
    // hook is static and shared by all enemies, so it must not outlive this test.
    EnemyAI::sharedHealthStepHook = [&rule](EnemyAI& e) { return rule(e); };
    auto& a = spawn("a").addComponent<EnemyAI>();
    auto& b = spawn("b").addComponent<EnemyAI>();
    bool ownHookRan = false;
    // An enemy's own hook wins over the shared one.
    b.healthStepHook = [&](EnemyAI&) {
        ownHookRan = true;
        return false;
    };
    frames(1);

    a.setCurrentHealth(-3);
    // A second write below zero before the step must not lead to a second kill.
    a.setCurrentHealth(-6);
    EXPECT_EQ(rule.kills, 0) << "counted at the next physics step, not by the setter";
    frames(1);
    EXPECT_EQ(rule.kills, 1);
    EXPECT_TRUE(a.check_death);
    frames(10);
    EXPECT_EQ(rule.kills, 1);
    EXPECT_TRUE(ownHookRan);
    // Cleared before rule goes out of scope; otherwise enemies in later tests would call into a
    // destroyed object. The checks above are all EXPECTs, which do not leave the test early, so
    // this line is reached even when one fails.
    EnemyAI::sharedHealthStepHook = nullptr;
}

} // namespace
} // namespace rc::test
