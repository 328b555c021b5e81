// The enemy on a real navigation mesh: it chases round a wall on its agent and attacks.

#include "PackagesFixture.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/packages/EnemyAI.h"
#include "platform/physics/Collider.h"

namespace rc::test {
namespace {

class NavEnemyTest : public PackagesTest {
protected:
    // The base class, and with it the world, is constructed before this initialiser runs, so the
    // system can be added here without a SetUp.
    NavigationSystem& nav = world.addSystem<NavigationSystem>(world);

    void box(Vec3 at, Vec3 size, NavArea area) {
        auto& b =
            spawn(area == NavArea::Walkable ? "ground" : "wall", at).addComponent<BoxCollider>();
        b.size = size;
        b.navArea = area;
    }
};

TEST_F(NavEnemyTest, ChasesRoundAWallOnItsAgentAndAttacks) {
    box({0, -0.1f, 0}, {30, 0.2f, 30}, NavArea::Walkable);
    box({0, 1, 0}, {10, 2, 1}, NavArea::Obstacle);
    // The mesh is built from the boxes, so they must be in the world before this call.
    ASSERT_TRUE(nav.rebuild());

    auto& player = spawn("player", {0, 0, 6}, "Player").addComponent<HealthController>();
    GameObject& o = spawn("enemy", {0, 0, -6});
    auto& agent = o.addComponent<NavMeshAgent>();
    auto& enemy = o.addComponent<EnemyAI>();
    enemy.perceptionRadius = 20;
    enemy.chaseSpeed = 4;
    enemy.attackDamage = 10;
    enemy.attackCooldown = 1;

    seconds(0.5);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Chase);
    // The straight line is 12 long. Round an end of the wall at x = 5 the way is about 7.4 + 1 +
    // 7.4 = 15.9, and half a second at speed 4 uses up at most 2 of it, which still leaves more
    // than 13.
    EXPECT_GT(agent.remainingDistance(), 13) << "the path goes round the wall";
    seconds(8);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Attack);
    EXPECT_LT(player.currentHealth, 100);
    EXPECT_TRUE(agent.isStopped()) << "it stands while it fights";
}

} // namespace
} // namespace rc::test
