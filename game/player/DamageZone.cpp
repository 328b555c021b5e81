/*
 * Applies repeated damage to whatever stays inside a trigger volume. Enter and stay contacts both
 * go through hit, which searches upward from the touched object for an enemy and a missile target
 * and asks ready about each one found. The cooldown list is the shared state that keeps several
 * colliders, or several contacts in one frame, from adding up.
 */
#include "game/player/DamageZone.h"

#include "game/missiles/HitPoint.h"
#include "platform/packages/EnemyAI.h"
#include "platform/physics/Collider.h"

#include <algorithm>

void DamageZone::onStart() {
    if (lifetime > 0) {
        world().destroy(gameObject(), lifetime);
    }
}

void DamageZone::onTriggerEnter(rc::Collider& other) {
    hit(other.gameObject());
}

void DamageZone::onTriggerStay(rc::Collider& other) {
    hit(other.gameObject());
}

// A true result also books the next hit, so call this last, after checks such as isDead, and
// follow it with the damage.
bool DamageZone::ready(rc::Component& target) {
    double now = world().time();
    // Targets destroyed since their last hit leave the list.
    std::erase_if(cooldowns_, [](const Cooldown& c) { return !c.target; });
    auto it = std::find_if(cooldowns_.begin(), cooldowns_.end(),
                           [&](const Cooldown& c) { return c.target.get() == &target; });
    if (it == cooldowns_.end()) {
        cooldowns_.push_back({&target, now + interval});
        return true;
    }
    // With interval 0.5, a hit at 2.0 s books 2.5: a contact at 2.4 is refused, one at 2.5 passes.
    // The tolerance keeps a rounding error from costing a frame.
    if (now + rc::kTimeTolerance < it->nextHit) {
        return false;
    }
    it->nextHit = now + interval;
    return true;
}

void DamageZone::hit(rc::GameObject& other) {
    // An enemy's body parts each carry a collider: the character is hit, not each part.
    if (auto* enemy = other.getComponentInParent<rc::EnemyAI>();
        enemy && !enemy->isDead && ready(*enemy)) {
        enemy->takeDamage(damage, gameObject().name());
    }
    // Cooldowns are kept per component, so an object that has both kinds takes damage through
    // each.
    if (auto* target = other.getComponentInParent<Missiles::HitPoint>(); target && ready(*target)) {
        target->ApplyDamage(damage);
    }
}
