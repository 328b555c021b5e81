#pragma once
// The robot's single shot from the muzzle tagged "RoboShoot1", with a 1 s cooldown that
// also runs from the start (no shot in the first second). Each shot plays "Hit Small Front"
// on the mission controller's current player.

#include "game/player/CooldownShooter.h"

class RobotShoot_Handling : public CooldownShooter {
public:
    static constexpr float kCooldown = 1.0f;

    void onStart() override;
    void onFrame() override;

    // Fires one shot if the cooldown has run out; otherwise does nothing.
    void Shoot();
};
