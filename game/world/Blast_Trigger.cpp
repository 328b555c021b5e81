/*
 * Sets off a group of objects on the first player contact: the trigger calls DestroyObject on
 * each, and each swaps itself for its debris. The trigger then plays its effects and removes
 * itself.
 */
#include "game/world/Blast_Trigger.h"

#include "game/world/SceneHelpers.h"
#include "platform/physics/Collider.h"

void Blast_Trigger::onTriggerEnter(rc::Collider& other) {
    // The trigger's object lives on until the end of the frame: one blast per point.
    if (used_ || !game::isPlayerTag(other.gameObject())) {
        return;
    }
    used_ = true;
    for (const rc::ObjectRef& object : ObjectToDestroy) {
        // An entry may already be gone, and one without the script is left standing.
        if (!object) {
            continue;
        }
        if (auto* script = object->getComponent<DestroyObjectScript>()) {
            script->DestroyObject();
        }
    }
    if (Blast_particles) {
        Blast_particles->play();
    }
    if (blast_Sound) {
        blast_Sound->play();
    }
    world().destroy(gameObject());
}

void DestroyObjectScript::DestroyObject() {
    world().instantiate(destroyedObject, transform().position(), transform().rotation());
    world().destroy(gameObject());
}
