#pragma once
// Enemy contacts with the player's bike: 5 health off the robot per contact, the pain
// overlay while the enemy touches (at most 2 s after any contact) and the hit sound.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class BikeHealthDecrease : public rc::Behaviour {
public:
    rc::ObjectRef playerToDecHealth;
    rc::Ref<rc::AudioSource> bike_Got_Hit_Sound;

    static constexpr float kContactDamage = 5;
    static constexpr double kPainSeconds = 2;

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
    void Deactive_Damage_Pnl();
};
