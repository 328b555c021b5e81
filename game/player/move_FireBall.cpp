/*
 * Pushes the fire ball by force, not by a set velocity, so the speed it already has carries on
 * when the launch point turns.
 */
#include "game/player/move_FireBall.h"

#include "game/player/PlayerHelpers.h"
#include "platform/physics/Rigidbody.h"

void move_FireBall::onFrame() {
    player::findWhileEmpty(world(), paticle_location, "Location_Particle_1");
    rc::GameObject* point = paticle_location.get();
    if (!point) {
        return;
    }
    transform().setRotation(point->transform().rotation());
    if (auto* body = gameObject().getComponent<rc::Rigidbody>()) {
        body->addForce(point->transform().forward() * kPush, rc::ForceMode::Force);
    }
}
