/*
 * Walks agents over small worlds built from box colliders and checks where they end, how far they
 * report having left and how they move on the way. Each test lays out colliders, has the mesh
 * built, creates an agent, sets a destination and advances the world in fixed physics steps.
 * remainingDistance() is the signal they share: it is measured as soon as a destination is set and
 * reads exactly 0 on arrival, which ends the loops.
 */
#include "NavFixture.h"

#include <cmath>
#include <vector>

namespace rc::test {
namespace {

using AgentTest = NavFixture;

// The wall covers |x| < 5, |z| < 0.5; the agent must go round its end.
bool insideWall(Vec3 p) {
    // The wall box is 10 x 1 m around the origin, hence the halves 5 and 0.5. Height is left out,
    // so an agent lifted over the wall counts as inside it too.
    return std::fabs(p.x) < 5.0f && std::fabs(p.z) < 0.5f;
}

TEST_F(AgentTest, WalksAroundAnObstacleWhileItsRemainingDistanceFallsToZero) {
    groundWithWall();
    NavMeshAgent& a = agent({0, 0, -5});
    const Vec3 goal{0, 0, 5};
    a.setDestination(goal);

    // Measured at once, along the detour, before any step ran.
    const float initial = a.remainingDistance();
    EXPECT_NEAR(initial, pathLength(nav.mesh().findPath({0, 0, -5}, goal)), 1e-3f);
    // The straight way is 10 m, and even a path touching the wall's corners takes about 14.5 m, so
    // more than 12 m can only be the detour.
    EXPECT_GT(initial, distance(Vec3{0, 0, -5}, goal) + 2.0f);

    float walked = 0;
    float lastSample = initial;
    Vec3 previous = a.transform().position();
    bool faced = false;
    bool arrived = false;
    // At 50 steps a second this allows 20 s; a stuck agent leaves the loop with arrived still
    // false.
    for (int i = 1; i <= 20 * 50 && !arrived; ++i) {
        step();
        const Vec3 p = a.transform().position();
        ASSERT_FALSE(insideWall(p)) << "at step " << i << ": " << p;
        EXPECT_NEAR(p.y, 0.0f, 0.25f) << "off the ground surface at step " << i;
        walked += distance(previous, p);
        previous = p;
        const Vec3 v = a.velocity();
        // The first half second and slow motion are left out, as the agent may still be turning
        // then and a tiny velocity has no useful direction. A dot product of 0.7 allows about 45
        // degrees.
        if (std::sqrt(v.x * v.x + v.z * v.z) > 1.0f && i > 25) {
            EXPECT_GT(dot(a.transform().forward(), v.normalized()), 0.7f)
                << "not facing its motion";
            // Shows that the check above ran at least once; an agent never faster than 1 m/s would
            // otherwise skip it and pass.
            faced = true;
        }
        // Compared only every half second, so a small sidestep within a few steps does not count
        // as lost progress. The loop ends on arrival, so 0 is never compared with 0.
        if (i % 25 == 0) {
            EXPECT_LT(a.remainingDistance(), lastSample) << "no progress by step " << i;
            lastSample = a.remainingDistance();
        }
        arrived = a.remainingDistance() == 0;
    }
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(faced);
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
    EXPECT_NEAR(walked, initial, initial * 0.1f);
    EXPECT_EQ(a.velocity(), Vec3::zero());

    // Arrived agents stay arrived.
    step(10);
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
}

TEST_F(AgentTest, AStoppedAgentStaysPutAndResumesToItsDestination) {
    groundWithWall();
    NavMeshAgent& a = agent({0, 0, -5});
    a.setDestination({0, 0, 5});
    step(50);
    const float remaining = a.remainingDistance();
    // The agent must still be well short of its goal, or the stop below would be tested on one
    // that has arrived.
    ASSERT_GT(remaining, 3.0f);

    a.setStopped(true);
    // Read with no step after the stop, so the agent may not coast: braking over any visible
    // distance fails the check below.
    const Vec3 held = a.transform().position();
    step(100);
    EXPECT_TRUE(nearlyEqual(a.transform().position(), held, 1e-4f)) << a.transform().position();
    EXPECT_EQ(a.velocity(), Vec3::zero());
    EXPECT_NEAR(a.remainingDistance(), remaining, 1e-4f);

    // A new destination while stopped is measured but does not start it moving.
    a.setDestination({6, 0, 5});
    EXPECT_GT(a.remainingDistance(), 0.0f);
    step(50);
    EXPECT_TRUE(nearlyEqual(a.transform().position(), held, 1e-4f));

    a.setStopped(false);
    // No destination is set again here, so the one given during the stop must have been kept.
    EXPECT_TRUE(walk(a, 20));
    EXPECT_LT(flatDistance(a.transform().position(), {6, 0, 5}), 0.1f);
}

TEST_F(AgentTest, ADestinationOffTheMeshGoesToTheNearestPointOnIt) {
    groundWithWall();
    struct Case {
        const char* what;
        Vec3 target;
        Vec3 expected; // where the agent ends, to within the tolerance
        float tolerance;
    };
    // The ground ends at |x|, |z| = 15, less the agent radius the mesh keeps from edges.
    const std::vector<Case> cases = {
        {"beyond the edge", {0, 0, 40}, {0, 0, 14.5f}, 0.4f},
        {"high above the ground", {3, 12, -8}, {3, 0, -8}, 0.1f},
        {"inside the wall", {2, 1, 0.2f}, {2, 0, 1.0f}, 0.4f},
    };
    // For the target inside the wall the near face is at z = 0.5, and the 0.5 m radius puts the
    // mesh edge at z = 1.0. That is 0.8 m from z = 0.2, while the far side at z = -1.0 is 1.2 m
    // away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& a = agent({-10, 0, -10});
        a.setDestination(c.target);
        // destination() has to return the point moved onto the mesh, not the target as given.
        EXPECT_LT(distance(a.destination(), c.expected), c.tolerance) << a.destination();
        EXPECT_GT(a.remainingDistance(), 5.0f);
        ASSERT_TRUE(walk(a, 30));
        EXPECT_LT(distance(a.transform().position(), c.expected), c.tolerance)
            << a.transform().position();
        // The step lets the removal reach the crowd before the next case puts a new agent on the
        // same spot.
        world.destroy(a.gameObject());
        step();
    }
}

TEST_F(AgentTest, AnUnreachableDestinationEndsAtTheClosestReachablePoint) {
    ground({-8, -0.1f, 0}, {10, 0.2f, 10});
    ground({8, -0.1f, 0}, {10, 0.2f, 10}); // an island with a 6 m gap
    ASSERT_TRUE(nav.rebuild());
    NavMeshAgent& a = agent({-8, 0, 0});
    a.setDestination({8, 0, 0});
    EXPECT_GT(a.remainingDistance(), 3.0f);
    // walk() succeeds only at a remaining distance of exactly 0, so stopping at the gap has to
    // count as arrival.
    ASSERT_TRUE(walk(a, 20));
    // The left ground ends at x = -8 + 5 = -3, and the 0.5 m radius takes the mesh back to -3.5.
    EXPECT_NEAR(a.transform().position().x, -3.5f, 0.4f);
}

TEST_F(AgentTest, AgentsOfDifferentPrioritiesPassEachOtherAndBothArrive) {
    ground();
    ASSERT_TRUE(nav.rebuild());
    NavMeshAgent& a = agent({0, 0, -8}, "A");
    // The two lines run almost head on, so without avoidance the agents would pass within about
    // 0.1 m of each other.
    NavMeshAgent& b = agent({0.1f, 0, 8}, "B");
    a.avoidancePriority = 1;
    b.avoidancePriority = 99;
    a.setDestination({0, 0, 8});
    b.setDestination({0, 0, -8});
    float closest = 1e9f;
    bool aDone = false, bDone = false;
    for (int i = 0; i < 30 * 50 && !(aDone && bDone); ++i) {
        step();
        closest =
            std::min(closest, flatDistance(a.transform().position(), b.transform().position()));
        aDone = a.remainingDistance() == 0;
        bDone = b.remainingDistance() == 0;
    }
    EXPECT_TRUE(aDone);
    EXPECT_TRUE(bDone);
    // Two radii of 0.5 m touch at 1.0 m; the limit allows some overlap but not a walk straight
    // through.
    EXPECT_GT(closest, 0.7f) << "the agents ran through each other";
    EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 8}), 0.1f);
    EXPECT_LT(flatDistance(b.transform().position(), {0, 0, -8}), 0.1f);
}

TEST_F(AgentTest, FieldChangesApplyAtTheNextStep) {
    ground();
    ASSERT_TRUE(nav.rebuild());
    NavMeshAgent& a = agent({0, 0, -10});
    a.setDestination({0, 0, 10});
    step(50);
    const float before = a.remainingDistance();

    a.speed = 0; // a civilian that died
    // These steps let the agent brake; only the position after them has to hold.
    step(50);
    const Vec3 held = a.transform().position();
    step(25);
    EXPECT_LT(distance(a.transform().position(), held), 1e-3f);
    EXPECT_GT(a.remainingDistance(), 0.0f);

    a.speed = 7;
    a.acceleration = 70;
    step(50); // one second at the new speed, reached within a tenth
    // At 70 m/s² the agent reaches 7 m/s in 0.1 s, covering 0.35 m, then 6.3 m in the other 0.9 s:
    // about 6.65 m in all.
    EXPECT_LT(a.remainingDistance(), before - 6.0f);
}

TEST_F(AgentTest, WarpMovesWithoutWalkingAndKeepsTheDestination) {
    ground();
    ASSERT_TRUE(nav.rebuild());
    NavMeshAgent& a = agent({0, 0, -10});
    a.setDestination({0, 0, 10});
    a.warp({5, 3, 5});
    EXPECT_TRUE(nearlyEqual(a.transform().position(), {5, 0, 5}, 0.05f))
        << a.transform().position();
    // About 7.07 m, measured from the new place with no step in between.
    EXPECT_NEAR(a.remainingDistance(), distance(Vec3{5, 0, 5}, Vec3{0, 0, 10}), 0.1f);
    ASSERT_TRUE(walk(a, 10));
    EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 10}), 0.1f);
}

// A tank whose pivot is at its middle rides that high over the mesh all the way, from joining
// the crowd through its walk to a warp, and its distances are measured on the ground.
TEST_F(AgentTest, ABaseOffsetHoldsThePivotThatHighAboveTheMesh) {
    groundWithWall();
    GameObject& tank = world.createObject("Tank");
    tank.transform().setPosition({0, 0.8f, -5});
    NavMeshAgent& a = tank.addComponent<NavMeshAgent>();
    a.baseOffset = 0.8f;
    const Vec3 goal{0, 0, 5};
    a.setDestination(goal);
    // The path starts at y = 0 although the pivot is at 0.8; measuring from the pivot would come
    // out longer than the tolerance allows.
    EXPECT_NEAR(a.remainingDistance(), pathLength(nav.mesh().findPath({0, 0, -5}, goal)), 1e-3f);
    for (int i = 0; i < 20 * 50 && a.remainingDistance() > 0; ++i) {
        step();
        ASSERT_NEAR(tank.transform().position().y, 0.8f, 0.1f) << "at step " << i;
    }
    EXPECT_LT(flatDistance(tank.transform().position(), goal), 0.1f);
    a.warp({5, 3, -5});
    // The height asked for was 3, but the result is the mesh height plus the offset.
    EXPECT_TRUE(nearlyEqual(tank.transform().position(), {5, 0.8f, -5}, 0.05f))
        << tank.transform().position();
}

} // namespace
} // namespace rc::test
