/*
 * Keeps the three button references filled and turns trigger events into showing or hiding the one
 * that VehicleNumber selects.
 */
#include "game/player/Car_Trigger.h"

#include "game/player/PlayerHelpers.h"
#include "platform/physics/Collider.h"

void Car_Trigger::onFrame() {
    player::findWhileEmpty(world(), DrivingButton1, "Drive");
    player::findWhileEmpty(world(), DrivingButton2, "Drive2");
    player::findWhileEmpty(world(), DrivingButton3, "Drive3");
}

void Car_Trigger::showButton(bool visible) {
    switch (VehicleNumber) {
    case 1:
        player::show(DrivingButton1, visible);
        break;
    case 2:
        player::show(DrivingButton2, visible);
        break;
    case 3:
        player::show(DrivingButton3, visible);
        break;
    // Any number other than 1 to 3 shows and hides nothing.
    default:
        break;
    }
}

void Car_Trigger::onTriggerEnter(rc::Collider& other) {
    if (other.compareTag("Player")) {
        showButton(true);
    }
}

// Showing the button again while the player stays brings it back after another object's exit has
// hidden it.
void Car_Trigger::onTriggerStay(rc::Collider& other) {
    if (other.compareTag("Player")) {
        showButton(true);
    }
}

void Car_Trigger::onTriggerExit(rc::Collider& /*other*/) {
    showButton(false);
}
