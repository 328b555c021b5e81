#pragma once
// The car the robot beats to scrap with its melee weapon: 4 health per "Weapon" contact,
// smoke and then fire as it weakens, and at 0 its wreck in its place. 25 hits from 100.

#include "platform/core/World.h"
#include "platform/physics/ParticleSystem.h"

class CarHealth_dec : public rc::Behaviour {
public:
    int Current_Health = 100;
    rc::ObjectRef On_Object;
    rc::ObjectRef Off_Object;
    rc::ObjectRef Finish_Point;
    rc::Ref<rc::ParticleSystem> Smoke_Particle;
    rc::Ref<rc::ParticleSystem> Fire_Particle;
    rc::Ref<rc::ParticleSystem> Blast_particles;

    static constexpr int kHitDamage = 4;

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;
};
