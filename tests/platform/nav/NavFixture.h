#pragma once
// A world with navigation over real colliders: a 30 x 30 m walkable ground with its top at
// y = 0, boxes marked as obstacles, agents, and a way to step it.

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace rc::test {

inline BoxCollider& addBox(GameObject& o, Vec3 size, NavArea area) {
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.navArea = area;
    return box;
}

class NavFixture : public ::testing::Test {
protected:
    World world;
    NavigationSystem& nav = world.addSystem<NavigationSystem>(world);

    NavFixture() { world.log().setEcho(false); }

    GameObject& ground(Vec3 center = {0, -0.1f, 0}, Vec3 size = {30, 0.2f, 30}) {
        GameObject& g = world.createObject("Ground");
        g.transform().setPosition(center);
        addBox(g, size, NavArea::Walkable);
        return g;
    }
    GameObject& obstacle(Vec3 center, Vec3 size) {
        GameObject& o = world.createObject("Obstacle");
        o.transform().setPosition(center);
        addBox(o, size, NavArea::Obstacle);
        return o;
    }
    // A wall across the straight way from z = -5 to z = +5, 10 m wide, 1 m thick.
    void groundWithWall() {
        ground();
        obstacle({0, 1, 0}, {10, 2, 1});
        ASSERT_TRUE(nav.rebuild());
    }
    NavMeshAgent& agent(Vec3 at, const char* name = "Agent") {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.advance(kPhysicsStep);
        }
    }
    // Steps until the agent reports arrival (remaining 0 with nothing left to do) or the time
    // runs out; returns whether it arrived.
    bool walk(NavMeshAgent& a, double seconds) {
        for (double t = 0; t < seconds; t += kPhysicsStep) {
            step();
            if (a.remainingDistance() == 0) {
                return true;
            }
        }
        return false;
    }
};

inline float flatDistance(Vec3 a, Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

} // namespace rc::test
