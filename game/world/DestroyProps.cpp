/*
 * Solid contacts and trigger contacts both lead to breakLoose, and isDestroyed lets the first one
 * through. From then on the prop is a free physics body until the delayed DestroyThisObject
 * removes it.
 */
#include "game/world/DestroyProps.h"

#include "game/world/SceneHelpers.h"
#include "game/world/ScorePopup.h"
#include "platform/physics/Collider.h"

void DestroyProps::onStart() {
    rb = gameObject().getComponent<rc::Rigidbody>();
    if (rb) {
        rb->setConstraints(rc::FreezeAll);
        // breakLoose has to undo both this and the constraints before physics can move the prop.
        rb->setKinematic(true);
    }
    isDestroyed = false;
}

void DestroyProps::onCollision(const rc::Collision& collision) {
    const rc::GameObject* hit = game::contactObject(collision);
    if (!hit) {
        return;
    }
    const rc::GameObject& other = *hit;
    if (other.compareTag("Player1")) {
        // A ram at exactly 7 leaves the prop standing.
        if (collision.relativeVelocity.magnitude() > kRamSpeed && !isDestroyed) {
            breakLoose(kRammedLife);
        }
        return;
    }
    if (other.compareTag("Missile") && !isDestroyed) {
        breakLoose(kHitLife);
    }
}

void DestroyProps::onTriggerEnter(rc::Collider& other) {
    if (other.gameObject().compareTag("Missile") && !isDestroyed) {
        breakLoose(kHitLife);
    }
}

void DestroyProps::breakLoose(double removeAfter) {
    // Set before the payout, so later contacts neither pay again nor schedule another removal.
    isDestroyed = true;
    if (rb) {
        rb->setConstraints(rc::FreezeNone);
        rb->setKinematic(false);
    }
    if (particles) {
        world().instantiate(particles, transform().position() + rc::Vec3{0, 2.5f, 0},
                            rc::Quat::euler(-90, 0, 0));
    }
    invoke("DestroyThisObject", removeAfter);
    // The text and the amount are separate values and have to be changed together.
    game::awardWithPopup(*this, "+50", kAward);
    if (audioS) {
        audioS->play();
    }
}

void DestroyProps::DestroyThisObject() {
    world().destroy(gameObject());
}

void DestroyProps::TXTDeactive() {
    game::hideScorePopup();
}
