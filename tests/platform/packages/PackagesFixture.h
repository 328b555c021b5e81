#pragma once
// A world for the package tests: objects at a pose with a tag, and time advanced in frames of
// one physics step each, so every frame runs exactly one health step.

#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>

namespace rc::test {

class PackagesTest : public ::testing::Test {
protected:
    World world{7};

    void SetUp() override { world.log().setEcho(false); }

    GameObject& spawn(const std::string& name, Vec3 position = {},
                      const std::string& tag = "Untagged", Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.setTag(tag);
        o.transform().setPosition(position);
        return o;
    }

    void frames(int count, double frameSeconds = kPhysicsStep) {
        for (int i = 0; i < count; ++i) {
            world.advance(frameSeconds);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s / kPhysicsStep + 0.5)); }
};

} // namespace rc::test
