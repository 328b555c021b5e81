/*
 * Hides an enemy object on start and shows it when the player enters the volume. One zone then
 * destroys itself, while the other plays its sound, clears the marker and switches itself off.
 */
#include "game/world/BigEnemyActivation.h"

#include "game/world/SceneHelpers.h"
#include "platform/physics/Collider.h"

void BigEnemyActivation::onStart() {
    game::show(BigEnemy, false);
}

void BigEnemyActivation::onTriggerEnter(rc::Collider& other) {
    if (used_ || !other.gameObject().compareTag("Player")) {
        return;
    }
    // Without this latch, a second player collider entering in the same frame would run the reveal
    // again.
    used_ = true; // the destruction waits for the end of the frame
    world().destroy(gameObject());
    game::show(BigEnemy, true);
}

void EnetrIntoEnemyWorld::onStart() {
    game::show(enemyToActive, false);
}

void EnetrIntoEnemyWorld::onTriggerEnter(rc::Collider& other) {
    if (!game::isPlayerTag(other.gameObject())) {
        return;
    }
    if (ASource) {
        ASource->playOneShot(soundEffect);
    }
    game::show(enemyToActive, true);
    game::clearParentMarker(gameObject());
    gameObject().setActive(false);
}
