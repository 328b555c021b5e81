/*
 * Both triggers react to the "Player" tag alone, change their scene objects and then switch off a
 * collider on their own object.
 */
#include "game/world/ObjectTrigger.h"

#include "game/world/SceneHelpers.h"
#include "platform/physics/Collider.h"

void ObjectTrigger::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    if (OffThing) {
        world().destroy(*OffThing);
    }
    game::show(OnThings, true);
    if (auto* box = gameObject().getComponent<rc::BoxCollider>()) {
        box->setEnabled(false);
    }
    // The component is passed here, not gameObject(), so the object itself is not what gets
    // removed.
    world().destroy(*this, kRemoveSeconds);
}

void IsTriggerActive::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    game::show(TriggerEnemy, true);
    if (auto* collider = gameObject().getComponent<rc::Collider>()) {
        collider->setEnabled(false);
    }
    (void)check;
}
