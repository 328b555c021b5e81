#pragma once
// A world with a PhysicsWorld, helpers that spawn boxes and spheres, and a behaviour that
// records every contact hook it receives.

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace rc::test {

// Records "<hook>:<other object's name>", in the order the hooks ran.
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* lines = nullptr;
    std::vector<Collision> collisions;

    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollision(const Collision& c) override {
        collisions.push_back(c);
        note("collision", *c.collider);
    }

private:
    void note(const char* what, Collider& other) {
        if (lines) {
            lines->push_back(std::string(what) + ":" + other.gameObject().name());
        }
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // Declared before the world: tearing the world down still reports exits into them.
    std::map<std::string, std::vector<std::string>> journals;
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>(world);

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.advance(kPhysicsStep);
        }
    }

    // A static box, a ground plane by default (top face at y = 0).
    BoxCollider& staticBox(const std::string& name, Vec3 position = {0, -0.5f, 0},
                           Vec3 size = {100, 1, 100}) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        return c;
    }

    BoxCollider& trigger(const std::string& name, Vec3 position, Vec3 size = Vec3::one()) {
        BoxCollider& c = staticBox(name, position, size);
        c.isTrigger = true;
        return c;
    }

    // A box with a rigid body; gravity off unless asked.
    Rigidbody& dynamicBox(const std::string& name, Vec3 position, bool gravity = false,
                          Vec3 size = Vec3::one()) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().size = size;
        auto& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(gravity);
        return rb;
    }

    Rigidbody& dynamicSphere(const std::string& name, Vec3 position, float radius = 0.5f) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().radius = radius;
        auto& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        return rb;
    }

    ContactLog& log(Component& on, std::vector<std::string>& lines) {
        auto& l = on.gameObject().addComponent<ContactLog>();
        l.lines = &lines;
        return l;
    }
};

} // namespace rc::test
