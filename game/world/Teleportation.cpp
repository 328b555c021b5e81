/*
 * Shows a button while the player is inside the trigger and, on the virtual button, moves the
 * player and starts a chain of delayed calls. TeleportPlayer schedules DeactiveThis, which in turn
 * schedules TeleportPointDeactive, so the points go inactive about 3.5 s after the press.
 */
#include "game/world/Teleportation.h"

#include "game/world/SceneHelpers.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"

void Teleportation::onStart() {
    game::show(teleport_btn, false);
}

void Teleportation::onTriggerStay(rc::Collider& other) {
    if (other.gameObject().compareTag("Player")) {
        game::show(teleport_btn, true);
    }
}

void Teleportation::onTriggerExit(rc::Collider& other) {
    if (other.gameObject().compareTag("Player")) {
        game::show(teleport_btn, false);
    }
}

void Teleportation::onFrame() {
    const rc::InputSystem* input = world().system<rc::InputSystem>();
    if (input && input->getVirtualButtonDown("Teleport")) {
        TeleportPlayer();
    }
}

void Teleportation::TeleportPlayer() {
    game::show(teleport_btn, false);
    rc::GameObject* player = world().findWithTag("Player");
    // Without a player nothing is scheduled, so the point stays usable.
    if (!player) {
        return;
    }
    if (otherTeleportPoint) {
        const rc::Transform& destination = otherTeleportPoint->transform();
        player->transform().setPositionAndRotation(destination.position(), destination.rotation());
    }
    // Runs even when no destination is set, as does the clean-up chain below.
    game::show(enemies, true);
    invoke("DeactiveThis", kUnmarkAfter);
}

void Teleportation::DeactiveThis() {
    game::clearMarker(gameObject());
    if (otherTeleportPoint) {
        game::clearMarker(*otherTeleportPoint);
    }
    invoke("TeleportPointDeactive", kDeactivateAfter);
}

void Teleportation::TeleportPointDeactive() {
    game::show(otherTeleportPoint, false);
    // This object goes last, after the destination point has been hidden.
    gameObject().setActive(false);
}
