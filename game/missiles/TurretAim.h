#pragma once
// A tank's turret that follows its target: every frame it turns about the world's vertical
// axis towards the nearest active object tagged targetTag within range, at most turnSpeed
// degrees a second. With nothing in range it stays as it is on its hull.

#include "platform/core/Component.h"

#include <string>

namespace Missiles {

class TurretAim : public rc::Behaviour {
public:
    std::string targetTag = "Player1";
    float turnSpeed = 45; // degrees per second
    float range = 60;     // metres

    void onFrame() override;
};

} // namespace Missiles
