/*
 * Enabling schedules Deactive by name, and that call switches the object off.
 */
#include "game/world/DeactiveObject.h"

void DeactiveObject::onEnable() {
    invoke("Deactive", time);
}

void DeactiveObject::Deactive() {
    gameObject().setActive(false);
}
