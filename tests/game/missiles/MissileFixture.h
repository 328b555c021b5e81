#pragma once
// A world to fly missiles in: one physics step per frame of 0.02 s, tagged target objects,
// and marker templates whose instances can be counted by their tag.

#include "game/missiles/BaseMissile.h"
#include "platform/core/World.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace missiles_test {

// A missile with no per-step logic of its own, for driving the operations by hand.
class BareMissile : public Missiles::BaseMissile {};

// The component a test relies on; a missing one ends the test run with a message.
template <class T> T& componentOf(const rc::GameObject* o) {
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) {
        ADD_FAILURE() << "expected component is missing";
        std::abort();
    }
    return *c;
}

// Every instance is an empty object named and tagged `tag`.
inline rc::TemplateRef marker(const std::string& tag) {
    return rc::makeTemplate(tag, [tag](rc::World& w) {
        rc::GameObject& o = w.stageObject(tag);
        o.setTag(tag);
        return &o;
    });
}

class MissileWorld : public ::testing::Test {
protected:
    explicit MissileWorld(std::uint64_t seed = 1) : world(seed) {}

    rc::World world;

    // One frame of one physics step.
    void step(int frames = 1) {
        for (int f = 0; f < frames; ++f) {
            world.advance(0.02);
        }
    }

    rc::GameObject& object(const std::string& name, rc::Vec3 at = {},
                           const std::string& tag = "Untagged") {
        rc::GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.setTag(tag);
        return o;
    }

    template <class M> M& missile(rc::Vec3 at = {}, rc::Quat rotation = rc::Quat::identity()) {
        rc::GameObject& o = object("missile", at, "Missile");
        o.transform().setRotation(rotation);
        return o.addComponent<M>();
    }

    std::vector<rc::GameObject*> spawned(const std::string& tag) const {
        return world.findAllWithTag(tag);
    }
    std::size_t count(const std::string& tag) const { return world.findAllWithTag(tag).size(); }

    // Makes world().deltaTime() read one physics step for operations called by hand.
    void primeStepTime() { world.advance(0.02); }
};

inline float yawOf(const rc::Transform& t) {
    float y = t.eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

} // namespace missiles_test
