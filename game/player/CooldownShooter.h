#pragma once
// What the two cooldown shooters have in common: their configured fields (the same, in the
// same order) and the cooldown that the frame hook runs down. shootDelay falls below 0 while
// idle, so idle time never banks more than one volley.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class CooldownShooter : public rc::Behaviour {
public:
    rc::ObjectRef shoot_1; // found by tag while empty
    rc::ObjectRef shoot_2; // the twin muzzle (the robot's shot fires from shoot_1 only)
    rc::Ref<rc::AudioSource> shoot_sound;
    rc::TemplateRef particle_Prefab_1;

    static constexpr double kShotLife = 1.5;
    // The cooldown counts down by float frame times; this much left over still counts as run
    // out, so that a second of frames allows the next shot.
    static constexpr float kReadyTolerance = 1e-4f;

    float cooldownLeft() const { return shootDelay; }

protected:
    bool ready() const { return shootDelay <= kReadyTolerance; }
    void runDownCooldown() { shootDelay -= world().deltaTime(); }

    float shootDelay = 0;
};
