/*
 * Polls the parent enemy's health each late frame and, once it is 0 or less, starts a delayed
 * drop.
 */
#include "game/world/Bonus_for_Player.h"

void Bonus_for_Player::onStart() {
    onkz = false;
    E_control = gameObject().getComponentInParent<rc::EnemyAI>();
}

void Bonus_for_Player::onLateFrame() {
    if (E_control && E_control->currentHealth <= 0 && !onkz) {
        give_bonus();
        onkz = true;
    }
}

void Bonus_for_Player::give_bonus() {
    startRoutine(dropBonus());
}

rc::Routine Bonus_for_Player::dropBonus() {
    co_await rc::waitSeconds(kDropDelay);
    // The position is read after the wait, so the bonus appears 0.5 above wherever this object is
    // by then.
    world().instantiate(bonus_thing, transform().position() + rc::Vec3{0, 0.5f, 0},
                        transform().rotation());
}
