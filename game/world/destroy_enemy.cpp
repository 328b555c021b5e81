/*
 * Watches the enemy's health in the late frame and, at zero or below, runs the death steps once.
 */
#include "game/world/destroy_enemy.h"

#include "game/state/vGameController.h"
#include "game/world/SceneHelpers.h"

void destroy_enemy::onStart() {
    isDead = false;
    En_control = gameObject().getComponentInParent<rc::EnemyAI>();
}

void destroy_enemy::onLateFrame() {
    if (!En_control || En_control->currentHealth > 0 || isDead) {
        return;
    }
    // The object lives on for the removal delay, so without this flag the following frames would
    // spawn the effect again.
    isDead = true;
    if (vGameController* gc = vGameController::instance.get()) {
        game::show(gc->enemyDeathIcon_img, true);
    }
    if (deadParticles) {
        world().instantiate(deadParticles, transform().position(), rc::Quat::euler(-90, 0, 0));
    }
    world().destroy(gameObject(), kRemoveSeconds);
}
