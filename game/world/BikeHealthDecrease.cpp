/*
 * Turns enemy contacts with the bike into damage on the robot's health, an overlay owned by
 * vGameController and a sound. The overlay goes off on exit or by timer, whichever comes first.
 */
#include "game/world/BikeHealthDecrease.h"

#include "game/state/vGameController.h"
#include "game/world/SceneHelpers.h"
#include "platform/packages/HealthController.h"
#include "platform/physics/Collider.h"

namespace {

void showPain(bool visible) {
    if (vGameController* gc = vGameController::instance.get()) {
        game::show(gc->bikePainScreen_img, visible);
    }
}

} // namespace

void BikeHealthDecrease::onStart() {
    if (vGameController* gc = vGameController::instance.get()) {
        // Needs vGameController::onStart to have run, since that picks Current_Player. An empty
        // reference here means contacts show pain but cost no health.
        playerToDecHealth = gc->Current_Player;
    }
}

void BikeHealthDecrease::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Enemy")) {
        return;
    }
    if (rc::GameObject* player = playerToDecHealth.get()) {
        rc::HealthController* health = player->getComponent<rc::HealthController>();
        // The health component may sit on the player object or on one of its children.
        if (!health) {
            health = player->getComponentInChildren<rc::HealthController>(true);
        }
        if (health) {
            health->takeDamage(kContactDamage, other.gameObject().name());
        }
    }
    showPain(true);
    if (bike_Got_Hit_Sound) {
        bike_Got_Hit_Sound->play();
    }
    // Clears the overlay even if no exit event arrives. The text must match the method's name.
    invoke("Deactive_Damage_Pnl", kPainSeconds);
}

void BikeHealthDecrease::onTriggerExit(rc::Collider& other) {
    if (other.gameObject().compareTag("Enemy")) {
        showPain(false);
    }
}

void BikeHealthDecrease::Deactive_Damage_Pnl() {
    showPain(false);
}
