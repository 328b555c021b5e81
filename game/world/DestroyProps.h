#pragma once
// A loose prop (bin, crate, barrier): frozen until a missile or a hard ram by the player
// knocks it loose once; it then tumbles under physics, pays "+50" and is removed 3 s
// (missile) or 5 s (rammed) later.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

class DestroyProps : public rc::Behaviour {
public:
    rc::Ref<rc::Rigidbody> rb;
    rc::TemplateRef particles;       // optional
    rc::Ref<rc::AudioSource> audioS; // optional
    bool isDestroyed = false;

    static constexpr int kAward = 50;
    // A ram must be faster than this to break the prop.
    static constexpr float kRamSpeed = 7;
    static constexpr double kRammedLife = 5;
    static constexpr double kHitLife = 3;

    void onStart() override;
    void onCollision(const rc::Collision& collision) override;
    void onTriggerEnter(rc::Collider& other) override;
    void DestroyThisObject();
    void TXTDeactive();

private:
    void breakLoose(double removeAfter);
};
