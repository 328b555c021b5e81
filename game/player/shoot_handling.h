#pragma once
// The twin-muzzle rapid fire: each press spawns one shot at each of the muzzles tagged
// "Shoot1" and "Shoot2", then waits out a 0.02 s cooldown. The shots are world-aligned; their
// own components give them their direction. They live 1.5 s unless they hit something first.

#include "game/player/CooldownShooter.h"

class shoot_handling : public CooldownShooter {
public:
    static constexpr float kCooldown = 0.02f;

    void onStart() override;
    void onFrame() override;

    // Fires one volley if the cooldown has run out; otherwise does nothing.
    void Shoot();
};
