/*
 * Deals one burst of damage from onStart and keeps no state afterwards. Either side's routine
 * measures distances from this object's position and passes them through damageAt, and only
 * amounts above zero reach takeDamage.
 */
#include "game/world/AreaDamage.h"

#include "game/state/vGameController.h"
#include "platform/core/World.h"
#include "platform/packages/ComponentIndex.h"
#include "platform/packages/EnemyAI.h"

#include <algorithm>

void AreaDamage::onStart() {
    if (hurts == Side::Player) {
        hurtPlayer();
    } else {
        hurtEnemies();
    }
}

float AreaDamage::damageAt(float distance) const {
    // The radius test also protects the division below. With damage 10 and radius 4, a body at 1 m
    // takes 7.5 and one at 4 m takes nothing.
    if (radius <= 0 || distance >= radius) {
        return 0;
    }
    return damage * (1 - distance / radius);
}

void AreaDamage::hurtPlayer() {
    vGameController* gc = vGameController::instance.get();
    rc::HealthController* health = gc ? gc->playerHealth() : nullptr;
    if (!health || health->isDead) {
        return;
    }
    // One health for all three forms: the nearest body counts, once.
    const rc::Vec3 centre = transform().position();
    // Starting at the radius means that with no body closer, damageAt gives 0 and no hit is sent.
    float nearest = radius;
    for (const rc::GameObject* body : world().findAllWithTag("Player1")) {
        nearest = std::min(nearest, rc::distance(centre, body->transform().position()));
    }
    if (const float amount = damageAt(nearest); amount > 0) {
        health->takeDamage(amount, gameObject().name());
    }
}

void AreaDamage::hurtEnemies() {
    const rc::Vec3 centre = transform().position();
    // The setter may kill and raise events: walk a copy of the roster.
    for (rc::EnemyAI* enemy : rc::ComponentIndex<rc::EnemyAI>::members(world())) {
        const float amount = damageAt(rc::distance(centre, enemy->transform().position()));
        // Tested at each enemy's turn, because an earlier hit in this loop may have killed it.
        if (!enemy->isDead && amount > 0) {
            enemy->takeDamage(amount, gameObject().name());
        }
    }
}
