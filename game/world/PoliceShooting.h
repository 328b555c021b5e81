#pragma once
// A police officer in its pose, firing one shot 3 s after it starts. The shot and its flash
// leave the muzzle turned as the muzzle is, so the shot flies where the officer aims (the shot
// template moves along its own forward axis). The shot sound is the audio source on the
// officer's own object, when it has one.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class PoliceShooting : public rc::Behaviour {
public:
    rc::ObjectRef shootPoint;
    rc::TemplateRef bulletPrefab;
    rc::TemplateRef muzzalFlash;
    bool isCrouch = false;
    bool isStand = false;
    rc::Ref<rc::AudioSource> shootSound_AS;
    bool isShoot = true;
    float shootTimmer = 0;

    static constexpr float kShootAfter = 3;
    static constexpr double kShotLife = 1.5;
    static constexpr double kFlashLife = 0.5;

    void onStart() override;
    void onFrame() override;
    void Shoot();
};
