/*
 * Turns contact with a tagged player into changes of visible controls. The one-time pickups share
 * take, the solid one reacts to a collision, and the snow zone swaps two objects for as long as
 * contact lasts.
 */
#include "game/player/PowerPickups.h"

#include "game/player/PlayerHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

void PowerPickup::take(rc::Collider& other, const rc::ObjectRef& button) {
    if (taken_ || !(other.compareTag("Player") || other.compareTag("Player1"))) {
        return;
    }
    // The pickup stays in the scene for another 0.2 s; without this flag a second contact in that
    // time would replay the sound.
    taken_ = true;
    player::show(button, true);
    if (auto* sound = gameObject().getComponentInParent<rc::AudioSource>()) {
        sound->play();
    }
    world().destroy(gameObject(), kRemoveAfter);
}

void LightPower::onCollision(const rc::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("Player")) {
        return;
    }
    player::show(MegicSpellButton, true);
    gameObject().setActive(false);
}

void Snow_Power::onTriggerStay(rc::Collider& other) {
    if (other.compareTag("Player")) {
        // Repeated on each stay contact, so the swap is restored if something else changes it
        // meanwhile.
        player::show(Snow_Button, true);
        player::show(Weapon, false);
    }
}

void Snow_Power::onTriggerExit(rc::Collider& other) {
    if (other.compareTag("Player")) {
        player::show(Snow_Button, false);
        player::show(Weapon, true);
    }
}
