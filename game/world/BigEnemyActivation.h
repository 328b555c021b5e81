#pragma once
// Reveal zones: trigger volumes that keep enemies hidden until the player arrives.
//
// BigEnemyActivation answers only the player's main object ("Player"); EnetrIntoEnemyWorld
// also answers the player's other colliders ("Player1"), plays its sound and takes its
// parent's marker off the minimap. Both work once.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class BigEnemyActivation : public rc::Behaviour {
public:
    rc::ObjectRef BigEnemy;

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;

private:
    bool used_ = false;
};

class EnetrIntoEnemyWorld : public rc::Behaviour {
public:
    rc::ObjectRef enemyToActive;
    rc::Ref<rc::AudioSource> ASource;
    rc::AudioClipName soundEffect;

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;
};
