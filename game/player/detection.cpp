/*
 * Marks the car whose trigger volume the player stands in as the shared current car, which
 * pick_script then reads.
 */
#include "game/player/detection.h"

#include "game/player/PlayerHelpers.h"
#include "platform/physics/Collider.h"

void detection::onStart() {
    Player = world().findWithTag("Player");
}

void detection::onFrame() {
    player::findWhileEmpty(world(), Player, "Player");
}

void detection::onTriggerStay(rc::Collider& other) {
    if (!other.compareTag("Player")) {
        return;
    }
    // Repeated on each stay call because onTriggerExit hides the button for any collider that
    // leaves.
    player::show(Pick_Button, true);
    current_car_No = car_No;
    current_car = &gameObject();
}

void detection::onTriggerExit(rc::Collider& /*other*/) {
    player::show(Pick_Button, false);
}
