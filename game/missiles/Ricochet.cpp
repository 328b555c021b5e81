/*
 * Both contact hooks feed bounce, each with its own damage switch, and bounce deals the damage,
 * leaves a stage if jumps remain and ends the missile.
 */
#include "game/missiles/Ricochet.h"

#include "game/missiles/MissileSpawner.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace Missiles {

void Ricochet::bounce(rc::GameObject* other, bool switchOn) {
    if (!other || !contactCounts(*other, switchOn)) {
        return;
    }
    damage(*other);
    activate = true;
    // With numberOfJump at 3 the stage is handed 2; at 1 no stage is left and the missile just
    // ends.
    if (numberOfJump > 1) {
        InstOther();
    }
    // After a bounce stage this is the second MissileContact of the contact: two explosions.
    MissileContact();
}

void Ricochet::onTriggerEnter(rc::Collider& other) {
    bounce(&other.gameObject(), damageOnTrigger);
}

void Ricochet::onCollision(const rc::Collision& collision) {
    bounce(collision.gameObject, damageOnCollision);
}

void Ricochet::InstOther() {
    if (missileSpawner) {
        rc::GameObject* stage = world().instantiate(missileSpawner, transform().position(),
                                                    rc::Quat::euler(kBounceAngles));
        // The template may yield no object or one without a spawner, and then no count is passed
        // on.
        if (auto* spawner = stage ? stage->getComponent<MissileSpawner>() : nullptr) {
            spawner->ricochetNumber = numberOfJump - 1;
        }
    }
    MissileContact();
}

} // namespace Missiles
