/*
 * Turns "Weapon" contacts into damage and picks the effects from the health left after the hit.
 * The wreck stage needs the health to land on exactly 0, so kHitDamage has to divide the starting
 * value: 100 in steps of 4 gets there at hit 25.
 */
#include "game/world/CarHealth_dec.h"

#include "game/world/SceneHelpers.h"
#include "platform/physics/Collider.h"

#include <string>

namespace {

void play(const rc::Ref<rc::ParticleSystem>& effect) {
    if (effect) {
        effect->play();
    }
}

void stop(const rc::Ref<rc::ParticleSystem>& effect) {
    if (effect) {
        effect->stop();
    }
}

} // namespace

void CarHealth_dec::onStart() {
    Current_Health = 100;
}

void CarHealth_dec::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Weapon")) {
        return;
    }
    world().log().info(std::to_string(Current_Health));
    Current_Health -= kHitDamage;
    // Hit 5 leaves 80, which is still outside the range; hit 6 leaves 76 and starts the smoke.
    if (Current_Health > 20 && Current_Health < 80) {
        play(Smoke_Particle);
    }
    // True for 16, 12, 8 and 4, the last four values before the wreck.
    if (Current_Health > 1 && Current_Health < 20) {
        play(Smoke_Particle);
        play(Fire_Particle);
    }
    if (Current_Health == 0) {
        play(Blast_particles);
        game::show(On_Object, true);
        if (auto* box = gameObject().getComponent<rc::BoxCollider>()) {
            box->setEnabled(false);
        }
        if (Off_Object) {
            world().destroy(*Off_Object);
        }
        stop(Smoke_Particle);
        stop(Fire_Particle);
        game::show(Finish_Point, true);
    }
}
