/*
 * Turns missile contacts into damage on the enemy found at start, plays a hit sound, and pays a
 * reward through the shared popup once that enemy's health is gone.
 */
#include "game/world/dec_health.h"

#include "game/world/ScorePopup.h"
#include "platform/physics/Collider.h"

void dec_health::onStart() {
    isDie = false;
    E_controller = gameObject().getComponentInParent<rc::EnemyAI>();
    if (rc::GameObject* sound = world().findWithTag("EnemyGotHit_Sound")) {
        audioS = sound->getComponent<rc::AudioSource>();
    }
}

void dec_health::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Missile") || !E_controller) {
        return;
    }
    E_controller->takeDamage(kMissileDamage, other.gameObject().name());
    if (audioS) {
        audioS->play();
    }
    // Health is read after the damage, so the killing hit itself can pay; isDie stops later hits
    // from paying again.
    if (E_controller->currentHealth <= 0 && !isDie) {
        isDie = true;
        game::awardWithPopup(*this, "+200", kKillReward);
    }
}

void dec_health::TXTDeactive() {
    game::hideScorePopup();
}
