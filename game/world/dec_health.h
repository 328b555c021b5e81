#pragma once
// Missile damage on an enemy (next to a trigger collider on the enemy or one of its
// children): each "Missile" contact costs 3 health; the contact that finds the enemy dead
// pays the "+200" kill reward, once per enemy.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/packages/EnemyAI.h"

class dec_health : public rc::Behaviour {
public:
    rc::Ref<rc::EnemyAI> E_controller;
    bool isDie = false;
    rc::Ref<rc::AudioSource> audioS;

    static constexpr float kMissileDamage = 3;
    static constexpr int kKillReward = 200;

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;
    void TXTDeactive();
};
