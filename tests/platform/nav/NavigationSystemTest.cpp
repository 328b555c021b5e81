/*
 * Checks which colliders shape the mesh, when agents enter and leave the crowd, and what agents do
 * while a mesh or the system itself is still to come. An agent can be registered without being
 * simulated: agentCount() includes it before there is a mesh, while crowdSize() drops as soon as
 * it is switched off. A destination belongs to the agent and outlasts all of these changes, so
 * several tests set it early and only later let the agent walk. Tests that need a world without a
 * system, or two identical worlds, build their own instead of using the fixture's.
 */
#include "NavFixture.h"

#include <vector>

namespace rc::test {
namespace {

using NavigationTest = NavFixture;

TEST_F(NavigationTest, AgentsJoinAndLeaveTheCrowdWithTheirObjects) {
    groundWithWall();
    // Placed half a metre up, so the height check below shows that joining sets the agent down on
    // the surface, without a step.
    NavMeshAgent& a = agent({-3, 0.5f, -5});
    // Created after the mesh: in the crowd at once, standing on the surface.
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_EQ(nav.crowdSize(), 1u);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f);

    a.setDestination({-3, 0, 5});
    step(25);
    a.gameObject().setActive(false);
    // Switching the object off takes effect within the call, so no step is needed before these
    // checks.
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(nav.crowdSize(), 0u);
    const Vec3 left = a.transform().position();
    step(25);
    EXPECT_EQ(a.transform().position(), left) << "an inactive agent must not move";

    // Back on, it carries on from where it was.
    a.gameObject().setActive(true);
    EXPECT_TRUE(a.isOnNavMesh());
    // The destination is not set again: it has to survive the time outside the crowd.
    EXPECT_TRUE(walk(a, 20));
    EXPECT_LT(flatDistance(a.transform().position(), {-3, 0, 5}), 0.1f);

    NavMeshAgent& b = agent({3, 0, -5});
    EXPECT_EQ(nav.crowdSize(), 2u);
    world.destroy(b.gameObject());
    // Unlike switching off, destroying is checked only after a step, which carries the removal
    // through to both counts.
    step();
    EXPECT_EQ(nav.crowdSize(), 1u);
    EXPECT_EQ(nav.agentCount(), 1u);
    // Disabling the component alone, with its object still active, must take the agent out of the
    // crowd as well.
    a.setEnabled(false);
    EXPECT_EQ(nav.crowdSize(), 0u);
}

TEST_F(NavigationTest, AnAgentWithoutAMeshWaitsThenWalksOnceOneIsBuilt) {
    NavMeshAgent& a = agent({0, 0, -5});
    a.setDestination({0, 0, 5});
    EXPECT_FALSE(a.isOnNavMesh());
    // No pending zero: the straight way until a path can be measured.
    EXPECT_NEAR(a.remainingDistance(), 10.0f, 1e-4f);
    step(25);
    // Compared exactly, since nothing may write the position of an agent that has no mesh.
    EXPECT_EQ(a.transform().position(), (Vec3{0, 0, -5}));
    EXPECT_NEAR(a.remainingDistance(), 10.0f, 1e-4f);

    groundWithWall();
    // The rebuild inside groundWithWall() has to pick up agents that were already waiting; no step
    // runs in between.
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_GT(a.remainingDistance(), 12.0f) << "measured again along the detour";
    EXPECT_TRUE(walk(a, 20));
    EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 5}), 0.1f);
}

TEST_F(NavigationTest, AnAgentFarFromTheMeshWaitsWithoutCrashing) {
    groundWithWall();
    NavMeshAgent& a = agent({0, 50, 0});
    // Joining reaches only so far: 0.5 m above the ground was near enough in the first test, 50 m
    // is not.
    EXPECT_FALSE(a.isOnNavMesh());
    a.setDestination({0, 0, 5});
    step(10);
    EXPECT_EQ(a.transform().position(), (Vec3{0, 50, 0}));
    // Warping it onto the mesh puts it in the crowd.
    a.warp({0, 0, -5});
    EXPECT_TRUE(a.isOnNavMesh());
    // The destination was set while the agent was off the mesh and has to take effect after the
    // warp.
    EXPECT_TRUE(walk(a, 20));
}

TEST_F(NavigationTest, AgentsWithoutASystemKeepTheirDestinationAndJoinWhenOneIsAdded) {
    // The fixture's world already has a navigation system, so this case needs a world of its own.
    World bare;
    bare.log().setEcho(false);
    GameObject& g = bare.createObject("Ground");
    g.transform().setPosition({0, -0.1f, 0});
    addBox(g, {20, 0.2f, 20}, NavArea::Walkable);
    GameObject& o = bare.createObject("Agent");
    auto& a = o.addComponent<NavMeshAgent>();
    a.setDestination({0, 0, 6});
    EXPECT_NEAR(a.remainingDistance(), 6.0f, 1e-4f);
    bare.advance(0.1);

    auto& system = bare.addSystem<NavigationSystem>(bare);
    // The system finds components created before it was added, and counts the agent although no
    // mesh exists yet.
    EXPECT_EQ(system.agentCount(), 1u);
    ASSERT_TRUE(system.rebuild());
    EXPECT_TRUE(a.isOnNavMesh());
    // 250 steps are 5 s for a 6 m walk.
    for (int i = 0; i < 250 && a.remainingDistance() > 0; ++i) {
        bare.advance(kPhysicsStep);
    }
    EXPECT_LT(flatDistance(o.transform().position(), {0, 0, 6}), 0.1f);
}

TEST_F(NavigationTest, TheCrowdGrowsAndEveryAgentKeepsItsDestination) {
    ground();
    ASSERT_TRUE(nav.rebuild());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // A grid of 10 by 10, 2.5 m apart, from -12 to 10.5 on both axes. Agent 37 stands at x = 7
        // * 2.5 - 12 = 5.5 and z = 3 * 2.5 - 12 = -4.5; the integer division picks the row. The
        // farthest goal, at 11.5, is still well inside the ground.
        const Vec3 at{static_cast<float>(i % 10) * 2.5f - 12, 0,
                      static_cast<float>(i / 10) * 2.5f - 12};
        NavMeshAgent& a = agent(at);
        // The first agents set out before the crowd has to grow under them.
        a.setDestination(at + Vec3{1, 0, 1});
        // The pointers are used after many more agents have been created, so components must keep
        // their addresses as the world grows.
        agents.push_back(&a);
    }
    EXPECT_EQ(nav.crowdSize(), 100u);
    // Five seconds for a walk of about 1.4 m each, so all of them should be standing at their
    // goals.
    step(250);
    for (NavMeshAgent* a : agents) {
        EXPECT_EQ(a->remainingDistance(), 0.0f);
        EXPECT_LT(flatDistance(a->transform().position(), a->destination()), 0.1f);
    }
}

TEST_F(NavigationTest, ASceneLoadBuildsTheMeshBeforeItsAgentsMove) {
    world.setBuildList({{"Street", [](World& w, std::vector<GameObject*>& roots, std::string&) {
                             GameObject& g = w.stageObject("Ground");
                             g.transform().setPosition({0, -0.1f, 0});
                             addBox(g, {30, 0.2f, 30}, NavArea::Walkable);
                             GameObject& wall = w.stageObject("Wall");
                             wall.transform().setPosition({0, 1, 0});
                             addBox(wall, {10, 2, 1}, NavArea::Obstacle);
                             GameObject& a = w.stageObject("Walker");
                             a.transform().setPosition({0, 0, -5});
                             a.addComponent<NavMeshAgent>();
                             roots = {&g, &wall, &a};
                             return true;
                         }}});
    ASSERT_TRUE(world.loadSceneNow("Street"));
    // Nothing in this test calls rebuild(), so the load itself must have built the mesh.
    ASSERT_TRUE(nav.hasMesh());
    auto* a = world.find("Walker")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(a->isOnNavMesh());
    a->setDestination({0, 0, 5});
    EXPECT_GT(a->remainingDistance(), 12.0f);
    EXPECT_TRUE(walk(*a, 20));
}

TEST_F(NavigationTest, AgentsOfANewSceneStandOnItsMeshNotOnTheOldOne) {
    // The yard has a block where the plaza's walker stands: the walker must not be pushed off
    // it by the yard's mesh, which is still there while the plaza's objects are created.
    auto street = [](Vec3 blockAt, bool withWalker) {
        // Captured by value because the returned builder runs after street() has returned;
        // references to its parameters would dangle by then.
        return [blockAt, withWalker](World& w, std::vector<GameObject*>& roots, std::string&) {
            GameObject& g = w.stageObject("Ground");
            g.transform().setPosition({0, -0.1f, 0});
            addBox(g, {30, 0.2f, 30}, NavArea::Walkable);
            GameObject& block = w.stageObject("Block");
            block.transform().setPosition(blockAt);
            addBox(block, {3, 2, 3}, NavArea::Obstacle);
            roots = {&g, &block};
            if (withWalker) {
                GameObject& a = w.stageObject("Walker");
                a.transform().setPosition({0, 0, 0});
                a.addComponent<NavMeshAgent>();
                roots.push_back(&a);
            }
            return true;
        };
    };
    world.setBuildList({{"Yard", street({0, 1, 0}, false)}, {"Plaza", street({10, 1, 10}, true)}});
    ASSERT_TRUE(world.loadSceneNow("Yard"));
    ASSERT_TRUE(world.loadSceneNow("Plaza"));
    auto* a = world.find("Walker")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(a->isOnNavMesh());
    // The yard's block reaches 1.5 m from the origin and the agent radius adds 0.5 m, so a walker
    // placed by the yard's mesh would stand about 2 m away.
    EXPECT_LT(flatDistance(a->transform().position(), {0, 0, 0}), 0.05f);
}

// A block standing on the ground covers its floor: nothing is left inside it to walk on, a
// walker sent into it stops at its side, and the mesh keeps the agent's radius from its walls.
TEST_F(NavigationTest, AnObstacleCutsOutTheFloorItStandsOn) {
    ground();
    obstacle({0, 1.5f, 0}, {8, 3, 8}); // on the ground: its bottom at y = 0
    ASSERT_TRUE(nav.rebuild());
    const NavMesh& mesh = nav.mesh();
    // The mesh point nearest to p, how far off it is.
    auto off = [&](Vec3 p) {
        const auto q = mesh.nearestPoint(p);
        // Without any mesh point the distance counts as huge. That would satisfy the checks inside
        // the block, but the check beside it then fails.
        return q ? flatDistance(*q, p) : 1e9f;
    };
    // The block reaches 4 m from the centre and the mesh starts 0.5 m further out, at 4.5. The
    // last point, at 3.5, is the closest to that edge, 1.0 m away, hence the limit of 0.9.
    for (Vec3 inside : {Vec3{0, 0, 0}, Vec3{3, 0, -3}, Vec3{-3.5f, 0, 3.5f}}) {
        EXPECT_GT(off(inside), 0.9f) << inside;
    }
    EXPECT_LT(off({5.2f, 0, 0}), 0.05f) << "the street beside it";
    // The goal lies inside the block, so the path has to end short of it rather than come back
    // empty.
    const std::vector<Vec3> path = mesh.findPath({10, 0, 0}, {2, 0, 0});
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.back().x, 4.5f, 0.35f) << "stops at the wall, a radius off";
}

TEST_F(NavigationTest, OnlyMarkedActiveCollidersShapeTheMesh) {
    ground();
    GameObject& unmarked = world.createObject("Prop");
    addBox(unmarked, {4, 2, 4}, NavArea::None);
    GameObject& off = obstacle({8, 1, 8}, {4, 2, 4});
    off.setActive(false);
    const NavGeometry g = nav.gatherGeometry();
    // Three corners for each triangle give 36; a second box taken as walkable would make it 72.
    EXPECT_EQ(g.walkable.size(), 36u); // one box: 12 triangles
    EXPECT_TRUE(g.obstacles.empty());

    ASSERT_TRUE(nav.rebuild());
    // The unmarked prop and the inactive obstacle leave the ground whole.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{8, 0, 8}}) {
        // The search reaches only 0.1 m sideways, so a hole cut by either 4 x 4 m box would leave
        // nothing to find at its centre.
        auto q = nav.mesh().nearestPointWithin(p, {0.1f, 0.5f, 0.1f});
        ASSERT_TRUE(q.has_value()) << p;
        EXPECT_LT(flatDistance(*q, p), 0.01f);
    }
}

TEST_F(NavigationTest, TheStepIsDeterministic) {
    // Each call builds its own world from nothing, so the two runs share no state.
    auto run = []() {
        World w;
        w.log().setEcho(false);
        auto& system = w.addSystem<NavigationSystem>(w);
        GameObject& g = w.createObject("Ground");
        g.transform().setPosition({0, -0.1f, 0});
        addBox(g, {30, 0.2f, 30}, NavArea::Walkable);
        GameObject& wall = w.createObject("Wall");
        wall.transform().setPosition({0, 1, 0});
        addBox(wall, {10, 2, 1}, NavArea::Obstacle);
        system.rebuild();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 8; ++i) {
            GameObject& o = w.createObject("Agent");
            o.transform().setPosition({static_cast<float>(i) - 4.0f, 0, -6});
            auto& a = o.addComponent<NavMeshAgent>();
            a.avoidancePriority = 10 + i * 10;
            // Starts and goals are mirrored: agent 0 goes from x = -4 to 4 and agent 7 from 3 to
            // -3. The ways cross, so avoidance is part of what must repeat.
            a.setDestination({4.0f - static_cast<float>(i), 0, 6});
            agents.push_back(&a);
        }
        for (int i = 0; i < 150; ++i) {
            w.advance(kPhysicsStep);
        }
        std::vector<Vec3> out;
        for (auto* a : agents) {
            out.push_back(a->transform().position());
        }
        return out;
    };
    // Compared without a tolerance: close results are not enough.
    EXPECT_EQ(run(), run());
}

TEST(NavRegistration, RegistersTheAgentWithItsFields) {
    World world;
    registerNavComponents(world.registry());
    const ComponentType* type = world.registry().find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    for (const char* f : {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius",
                          "baseOffset", "avoidancePriority"}) {
        EXPECT_NE(type->field(f), nullptr) << f;
    }
    GameObject& o = world.createObject("Tank");
    Component& c = type->create(o);
    // The field is written through the base class pointer as a 64-bit integer, the way code that
    // knows only the registry would do it.
    EXPECT_EQ(type->field("avoidancePriority")->set(&c, FieldValue{std::int64_t{7}}), "");
    // The cast to a reference throws if create() made some other component, so a wrong type cannot
    // pass unnoticed.
    EXPECT_EQ(dynamic_cast<NavMeshAgent&>(c).avoidancePriority, 7);
}

} // namespace
} // namespace rc::test
