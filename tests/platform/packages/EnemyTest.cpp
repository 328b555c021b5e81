// Enemy decisions without a navigation mesh: an enemy with no NavMeshAgent steers its
// transform straight at its destination, which is what these tests watch. NavEnemyTest
// repeats the chase on a real mesh.

#include "PackagesFixture.h"

#include "platform/anim/Animator.h"
#include "platform/packages/EnemyAI.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/WaypointArea.h"

namespace rc::test {
namespace {

// Gives the tests an enemy with fixed reach, speeds and cooldown, so that the moments of blows and
// waypoints can be worked out by hand. Time passes only through frames() and seconds(), and each
// check is set a little before or after the moment it is about.
class EnemyTest : public PackagesTest {
protected:
    EnemyAI& makeEnemy(Vec3 at) {
        GameObject& o = spawn("enemy", at);
        auto& anim = o.addComponent<Animator>();
        // The tests read the current state back by these names, so they must match the ones the
        // enemy plays.
        anim.states = {{"Idle", 1, true},
                       {"Walk", 1, true},
                       {"Run", 1, true},
                       {"Attack", 0.5f, false},
                       {"Die", 1, false}};
        auto& e = o.addComponent<EnemyAI>();
        e.perceptionRadius = 10;
        e.attackReach = 1.5f;
        e.attackDamage = 10;
        e.attackCooldown = 1;
        e.chaseSpeed = 5;
        return e;
    }
    HealthController& makePlayer(Vec3 at) {
        return spawn("player", at, "Player").addComponent<HealthController>();
    }
};

TEST_F(EnemyTest, ChasesAPlayerInRangeAndHitsOnItsCooldown) {
    auto& player = makePlayer({0, 0, 8});
    auto& enemy = makeEnemy({0, 0, 0});
    frames(1);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Chase);
    EXPECT_EQ(enemy.gameObject().getComponent<Animator>()->currentState(), "Run");

    // 6.5 m to close at 5 m/s: in reach after ~1.3 s, then one blow per second.
    seconds(1.2);
    EXPECT_FLOAT_EQ(player.currentHealth, 100) << "no blow before reaching the player";
    seconds(0.2);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Attack);
    EXPECT_FLOAT_EQ(player.currentHealth, 90) << "the first blow lands on arrival";
    // The first blow falls about 1.3 s in. This check comes at about 2.1 s, still inside the one
    // second cooldown, and the next at 2.5 s, after the second blow at 2.3 s.
    seconds(0.7);
    EXPECT_FLOAT_EQ(player.currentHealth, 90) << "cooling down";
    seconds(0.4);
    EXPECT_FLOAT_EQ(player.currentHealth, 80);
    // By 4.5 s two more blows have landed, at about 3.3 and 4.3 s, taking 80 down to 60.
    seconds(2);
    EXPECT_FLOAT_EQ(player.currentHealth, 60);
    EXPECT_LE(distance(enemy.transform().position(), player.transform().position()), 1.5f);
}

TEST_F(EnemyTest, PatrolsItsAreaUntilThePlayerComesInRange) {
    GameObject& areaObject = spawn("area");
    auto& area = areaObject.addComponent<WaypointArea>();
    // With the start at the origin these make a square, so each leg is 10 m and takes 2 s at 5
    // m/s. The checks at 2.2, 4.4 and 6.6 s each come shortly after a point is reached.
    const Vec3 points[] = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (Vec3 p : points) {
        area.waypoints.emplace_back(&spawn("point", p));
    }
    auto& player = makePlayer({100, 0, 100});
    auto& enemy = makeEnemy({0, 0, 0});
    enemy.waypointArea = area;
    enemy.patrolSpeed = 5;

    frames(1);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Patrol);
    EXPECT_EQ(enemy.waypointIndex(), 0u);
    seconds(2.2);
    EXPECT_EQ(enemy.waypointIndex(), 1u) << "the first point was reached: on to the next";
    seconds(2.2);
    EXPECT_EQ(enemy.waypointIndex(), 2u);
    seconds(2.2);
    EXPECT_EQ(enemy.waypointIndex(), 0u) << "the patrol starts over";
    EXPECT_FLOAT_EQ(player.currentHealth, 100);

    // Placed relative to wherever the patrol has got to. Five metres is inside the perception
    // radius of 10 but beyond the reach of 1.5, so the enemy must chase and not attack yet.
    player.transform().setPosition(enemy.transform().position() + Vec3{0, 0, 5});
    frames(1);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Chase);
}

TEST_F(EnemyTest, IgnoresADeadOrFarPlayerAndStopsWhenDead) {
    auto& player = makePlayer({0, 0, 30});
    auto& enemy = makeEnemy({0, 0, 0});
    frames(5);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Idle) << "out of range and no patrol area";
    EXPECT_EQ(enemy.transform().position(), Vec3(0, 0, 0));

    player.transform().setPosition({0, 0, 1});
    // The player stands within reach, so only its death can keep the enemy idle.
    player.setCurrentHealth(0);
    frames(5);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Idle) << "a dead player is no target";

    // Cleared by hand because writing a positive health does not revive a dead character.
    player.isDead = false;
    player.setCurrentHealth(50);
    frames(1);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Attack);
    enemy.setCurrentHealth(0);
    frames(1);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Dead);
    EXPECT_EQ(enemy.gameObject().getComponent<Animator>()->currentState(), "Die");
    // Read here rather than assumed, since the enemy may already have struck in the frame where it
    // attacked.
    const float before = player.currentHealth;
    // Three cooldowns long, enough for a living enemy to land more blows.
    seconds(3);
    EXPECT_FLOAT_EQ(player.currentHealth, before) << "the dead do not fight";
}

} // namespace
} // namespace rc::test
