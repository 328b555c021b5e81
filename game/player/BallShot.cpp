/*
 * Steers and pushes the shot from the aim object each frame until a collision that counts replaces
 * it with the hit effect.
 */
#include "game/player/BallShot.h"

#include "game/player/PlayerHelpers.h"

void BallShot::onFrame() {
    player::findWhileEmpty(world(), tank_location, aimTag_);
    // Until an aim object is found the shot is neither turned nor pushed.
    rc::GameObject* aim = tank_location.get();
    if (!aim) {
        return;
    }
    transform().setRotation(aim->transform().rotation());
    // A continuous force, once per frame: the shot keeps accelerating for its whole life.
    if (auto* body = gameObject().getComponent<rc::Rigidbody>()) {
        body->addForce(aim->transform().forward() * kPush, rc::ForceMode::Force);
    }
}

void BallShot::onCollision(const rc::Collision& collision) {
    // A contact without an object is ignored and the shot flies on.
    if (ended_ || !collision.gameObject) {
        return;
    }
    const rc::GameObject& other = *collision.gameObject;
    if (other.compareTag("Player1") || other.compareTag("E_Plane") || other.compareTag("Player")) {
        return;
    }
    // Set before the effect is spawned, so a further contact finds it and returns.
    ended_ = true;
    player::spawn(world(), fireHitEffect, transform().position(), transform().rotation(),
                  kEffectLife);
    world().destroy(gameObject());
}
