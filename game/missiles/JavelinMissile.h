#pragma once
// Coasts while slowing to a stall, picks its target once, falls for timeInactive seconds while
// turning toward it, then re-arms and dives at it, accelerating.

#include "game/missiles/MissileScript.h"

namespace Missiles {

class JavelinMissile : public MissileScript {
public:
    float timeInactive = 0; // seconds of falling after the stall

    static constexpr float kCoastDeceleration = -20;
    static constexpr float kFallTurnSpeed = 50;
    static constexpr float kDiveTurnSpeed = 180;
    static constexpr float kDiveAcceleration = 80;

    void onStart() override;
    void onPhysicsStep() override;

private:
    float temporalTime = 0; // time since the stall
};

} // namespace Missiles
