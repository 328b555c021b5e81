#pragma once
// On a vehicle: shows the chosen robot's own object on it and fires its four guns, the
// muzzles tagged "Shoot1" to "Shoot4". Each shot is world-aligned and lives 3 s.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

#include <array>
#include <vector>

class CarOn : public rc::Behaviour {
public:
    std::vector<rc::ObjectRef> Jet; // one per robot, in showroom order
    rc::TemplateRef Shoot_prefab;
    rc::Ref<rc::AudioSource> fire_sound;
    rc::ObjectRef shoot_1, shoot_2, shoot_3, shoot_4; // found by tag while empty

    static constexpr double kShotLife = 3;

    void onStart() override;
    void onLateFrame() override;

    void tank_shooting();
};
