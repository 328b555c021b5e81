#pragma once
// The burning bus: every particle hit (the player's water or foam) counts; the fire dies
// down at 80, 150 and 239 hits and is out at the 240th, which pays 200 coins once.
//
// destroy_Cube only logs particle hits.

#include "platform/core/World.h"
#include "platform/physics/ParticleSystem.h"

class Bus_Health : public rc::Behaviour {
public:
    int Current_Health = 240;
    int particleCount = 0;
    rc::Ref<rc::ParticleSystem> Smoke_Particle;
    rc::Ref<rc::ParticleSystem> Fire_Particle;
    rc::Ref<rc::ParticleSystem> Fire_Particle1;
    rc::Ref<rc::ParticleSystem> Snow_Particles;
    rc::ObjectRef Position;
    rc::ObjectRef Snow_Position;

    static constexpr int kFireOutHits = 240;
    static constexpr int kAward = 200;

    void onStart() override;
    void onParticleHit(rc::GameObject& particleSystemObject) override;
};

class destroy_Cube : public rc::Behaviour {
public:
    void onParticleHit(rc::GameObject& particleSystemObject) override;
};
