/*
 * Resolves a melee blow at the moment attack() is called: it starts the cooldown and the
 * animation, switches the weapon's colliders on for a while, then damages enemies found by a
 * distance and angle test. That test does not use the colliders, which only serve physics
 * contacts. activeWeapon() decides between weapon and fist for damage, reach and swing alike.
 */
#include "platform/packages/MeleeManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/packages/ComponentIndex.h"
#include "platform/packages/EnemyAI.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace rc {

MeleeWeapon* MeleeManager::activeWeapon() const {
    MeleeWeapon* w = rightWeapon.get();
    // A dropped weapon stays referenced while its model is hidden: then the fist strikes.
    return w && w->gameObject().activeInHierarchy() ? w : nullptr;
}

int MeleeManager::currentDamage() const {
    const MeleeWeapon* w = activeWeapon();
    return w ? w->damage : fistDamage;
}

float MeleeManager::currentReach() const {
    const MeleeWeapon* w = activeWeapon();
    return w ? w->reach : fistReach;
}

void MeleeManager::setStriking(const MeleeWeapon& weapon, bool striking) {
    for (Collider* c : weapon.gameObject().getComponentsInChildren<Collider>(true)) {
        c->setEnabled(striking);
    }
}

void MeleeManager::onStart() {
    for (MeleeWeapon* w : gameObject().getComponentsInChildren<MeleeWeapon>(true)) {
        setStriking(*w, false);
    }
}

bool MeleeManager::isCoolingDown() const {
    // The tolerance accepts a blow that falls a rounding error short of the cooldown's end.
    return world().time() + kTimeTolerance < nextAttack_;
}

void MeleeManager::attack() {
    lastHits_ = 0;
    if (isCoolingDown()) {
        return;
    }
    nextAttack_ = world().time() + attackCooldown;
    if (auto* a = gameObject().getComponent<Animator>(); a && a->hasState(attackState)) {
        a->play(attackState);
    }
    if (MeleeWeapon* w = activeWeapon()) {
        setStriking(*w, true);
        strikeEnd_ = world().time() + strikeSeconds;
        invoke(
            [this, weapon = Ref<MeleeWeapon>(w)] {
                // A later blow of a shorter cooldown keeps the weapon striking until it ends.
                if (weapon && world().time() + kTimeTolerance >= strikeEnd_) {
                    setStriking(*weapon, false);
                }
            },
            strikeSeconds);
    }
    const Vec3 origin = transform().position();
    Vec3 forward = transform().forward();
    // Facing and distance are both measured on the ground plane, so a height difference neither
    // shortens the reach nor narrows the angle.
    forward.y = 0;
    forward = forward.normalized();
    const float reach = currentReach();
    // Comparing cosines avoids an arccosine per enemy. At 60 degrees the limit is 0.5: an enemy 45
    // degrees off scores about 0.71 and is hit, one 75 degrees off scores about 0.26 and is
    // skipped.
    const float minCos = std::cos(attackAngle * kDegToRad);
    const float damage = static_cast<float>(currentDamage());
    // The setter may kill and raise events: walk a copy of the roster.
    const std::vector<EnemyAI*> enemies = ComponentIndex<EnemyAI>::members(world());
    for (EnemyAI* enemy : enemies) {
        // Enemies above or below this object in the hierarchy are not targets.
        if (enemy->isDead || enemy->transform().isChildOf(transform()) ||
            transform().isChildOf(enemy->transform())) {
            continue;
        }
        Vec3 to = enemy->transform().position() - origin;
        to.y = 0;
        const float d = to.magnitude();
        if (d > reach) {
            continue;
        }
        // An enemy at practically the same spot has no direction to divide out, so it is hit
        // whatever the facing.
        if (d > 1e-4f && dot(to / d, forward) < minCos) {
            continue;
        }
        enemy->takeDamage(damage, gameObject().name());
        ++lastHits_;
    }
    // One sound per blow, however many enemies it hit.
    if (AudioSource* sound = blowSound.get(); sound && lastHits_ > 0) {
        sound->play();
    }
}

} // namespace rc
