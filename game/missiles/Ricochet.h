#pragma once
// Flies as the standard kind; on contact, while bounces are left, it leaves a bounce stage (a
// MissileSpawner pointing up) that fires the next missiles with one bounce fewer.

#include "game/missiles/MissileScript.h"

namespace Missiles {

class Ricochet : public MissileScript {
public:
    int numberOfJump = 0; // bounces left, counting this missile
    rc::TemplateRef missileSpawner;

    // The bounce stage faces mostly up and slightly toward world -Z.
    static constexpr rc::Vec3 kBounceAngles{260, 0, 0};

    void onTriggerEnter(rc::Collider& other) override;
    void onCollision(const rc::Collision& collision) override;
    void InstOther();

private:
    void bounce(rc::GameObject* other, bool switchOn);
};

} // namespace Missiles
