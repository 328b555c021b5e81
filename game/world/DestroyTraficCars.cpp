/*
 * One hit creates the wreck and the blast where the trigger stands, plays the sound, books the
 * score and hides the parent last. The two created objects are kept in members because
 * DestroyThings has to find them again when the delay is over.
 */
#include "game/world/DestroyTraficCars.h"

#include "game/world/ScorePopup.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"

void DestroyTraficCars::onStart() {
    rc::Transform* parent = transform().parent();
    _parent = parent ? &parent->gameObject() : nullptr;
    // Without an object of this tag audioS stays empty, and the hit skips its sound.
    if (rc::GameObject* explosion = world().findWithTag("Its_Explosion")) {
        audioS = explosion->getComponent<rc::AudioSource>();
    }
}

void DestroyTraficCars::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Missile") &&
        !other.gameObject().compareTag("Give_Damage")) {
        return;
    }
    const rc::Vec3 position = transform().position();
    const rc::Quat rotation = transform().rotation();
    dummyForCar = world().instantiate(spwanCar, position, rotation);
    particles = world().instantiate(blastPrticles, position, rotation);
    if (particles) {
        if (auto* effect = particles->getComponentInChildren<rc::ParticleSystem>()) {
            effect->play();
        }
    }
    if (audioS) {
        audioS->play();
    }
    invoke("DestroyThings", kWreckSeconds);
    // The tag tested is that of this trigger's own object, not of the parent or of whatever hit
    // it.
    if (compareTag("PoliceCar")) {
        // A negative award goes through the same call; the text has to be kept in step with the
        // constant.
        game::awardWithPopup(*this, "-100", kPoliceCarAward);
    } else {
        game::awardWithPopup(*this, "+150", kCarAward);
    }
    // Hides the car with this trigger; the delayed calls above still run.
    if (_parent) {
        _parent->setActive(false);
    }
}

void DestroyTraficCars::DestroyThings() {
    if (particles) {
        world().destroy(*particles);
    }
    // Checked apart from the blast, as either object may not have been created.
    if (dummyForCar) {
        world().destroy(*dummyForCar);
    }
}

void DestroyTraficCars::TXTDeactive() {
    game::hideScorePopup();
}
