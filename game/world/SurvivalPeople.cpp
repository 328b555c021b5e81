/*
 * Puts a survivor into a pose, sends it running when a player collider enters its trigger, and
 * deactivates it near its escape point. The start-up lookups may leave the animator or the agent
 * unset, so later steps test for them.
 */
#include "game/world/SurvivalPeople.h"

#include "game/world/SceneHelpers.h"
#include "platform/physics/Collider.h"

void SurvivalPeople::onStart() {
    anim = gameObject().getComponent<rc::Animator>();
    nvAgent = gameObject().getComponent<rc::NavMeshAgent>();
    if (!anim) {
        return;
    }
    // One pose only, the first that applies.
    if (isStandInjured) {
        anim->setBool("isStandInjured", true);
    } else if (isKneeInjured) {
        anim->setBool("isKneeInjured", true);
    } else if (isMeditate) {
        anim->setBool("isMeditate", true);
    }
}

void SurvivalPeople::onTriggerEnter(rc::Collider& other) {
    if (!game::isPlayerTag(other.gameObject())) {
        return;
    }
    if (anim) {
        anim->play("Run");
    }
    if (escapePoint && nvAgent) {
        nvAgent->setDestination(escapePoint->transform().position());
    }
}

void SurvivalPeople::onLateFrame() {
    // Tested whether or not the run has begun; a distance of exactly 2 does not count yet.
    if (escapePoint && rc::distance(transform().position(), escapePoint->transform().position()) <
                           kEscapedWithin) {
        gameObject().setActive(false);
    }
}
