#pragma once
// A blast point: the player walking in blows up its group of objects (each replaced by its
// debris through DestroyObjectScript), plays the blast and disappears. It works once.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/ParticleSystem.h"

#include <vector>

class Blast_Trigger : public rc::Behaviour {
public:
    std::vector<rc::ObjectRef> ObjectToDestroy; // each carries a DestroyObjectScript
    rc::Ref<rc::ParticleSystem> Blast_particles;
    rc::Ref<rc::AudioSource> blast_Sound; // optional

    void onTriggerEnter(rc::Collider& other) override;

private:
    bool used_ = false;
};

class DestroyObjectScript : public rc::Behaviour {
public:
    rc::TemplateRef destroyedObject;

    // Puts the debris in this object's place and destroys this object.
    void DestroyObject();
};
