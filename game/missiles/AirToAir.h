#pragma once
// Drops along its own down axis until armed, then chases its target with a jittered aim and
// accelerates hard. No proximity fuse.

#include "game/missiles/MissileScript.h"

namespace Missiles {

class AirToAir : public MissileScript {
public:
    float activateMissile = 0; // flight time after which it arms
    float fallSpeed = 10;      // drop speed before arming

    static constexpr float kArmedJitter = 2;
    static constexpr float kArmedAcceleration = 20;

    void onStart() override;
    void onPhysicsStep() override;
};

} // namespace Missiles
