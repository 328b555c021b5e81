#pragma once
// The robot's single shot from the muzzle tagged "RoboShoot1", with a 1 s cooldown that
// also runs from the start (no shot in the first second). Each shot plays "Hit Small Front"
// on the mission controller's current player.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class RobotShoot_Handling : public rc::Behaviour {
public:
    rc::ObjectRef shoot_1; // found by tag while empty
    rc::ObjectRef shoot_2; // kept for the files; the robot fires from one muzzle
    rc::Ref<rc::AudioSource> shoot_sound;
    rc::TemplateRef particle_Prefab_1;

    static constexpr float kCooldown = 1.0f;
    static constexpr double kShotLife = 1.5;

    // The cooldown counts down by float frame times; this much left over still counts as
    // run out, so that a second of frames allows the next shot.
    static constexpr float kReadyTolerance = 1e-4f;

    void onStart() override;
    void onFrame() override;

    // Fires one shot if the cooldown has run out; otherwise does nothing.
    void Shoot();

    float cooldownLeft() const { return shootDelay; }

private:
    float shootDelay = 0;
};
