#pragma once
// The twin-muzzle rapid fire: each press spawns one shot at each of the muzzles tagged
// "Shoot1" and "Shoot2", then waits out a 0.02 s cooldown. The shots are world-aligned; their
// own components give them their direction. They live 1.5 s unless they hit something first.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class shoot_handling : public rc::Behaviour {
public:
    rc::ObjectRef shoot_1; // found by tag while empty
    rc::ObjectRef shoot_2;
    rc::Ref<rc::AudioSource> shoot_sound;
    rc::TemplateRef particle_Prefab_1;

    static constexpr float kCooldown = 0.02f;
    static constexpr double kShotLife = 1.5;

    // The cooldown counts down by float frame times; this much left over still counts as
    // run out, so that a second of frames allows the next shot.
    static constexpr float kReadyTolerance = 1e-4f;

    void onStart() override;
    void onFrame() override;

    // Fires one volley if the cooldown has run out; otherwise does nothing.
    void Shoot();

    float cooldownLeft() const { return shootDelay; }

private:
    // Falls below 0 while idle: idle time never banks more than one volley.
    float shootDelay = 0;
};
