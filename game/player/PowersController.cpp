/*
 * Runs three separate recharges, one for each power button. A press handler calls begin, which
 * raises that power's flag; while the flag is up the frame step feeds frame time to grow, and when
 * the mark is reached finish lowers the flag and enables the button.
 */
#include "game/player/PowersController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

void setInteractable(const rc::ObjectRef& button, bool interactable) {
    if (button) {
        if (auto* b = button->getComponent<rc::Button>()) {
            b->interactable = interactable;
        }
    }
}

void setFill(const rc::ObjectRef& button, float fill) {
    if (button) {
        if (auto* image = button->getComponent<rc::Image>()) {
            image->setFillAmount(fill);
        }
    }
}

// Waits and fills are compared with a small tolerance, as the engine compares times.
constexpr double kFillTolerance = 1e-7;

} // namespace

void PowersController::onStart() {
    isFireBtn = false;
    isFireBallBtn = false;
    isMegicSpellBtn = false;
}

void PowersController::onFrame() {
    float dt = world().deltaTime();
    // The flag is tested first, so a button at rest neither gains fill nor has its image
    // rewritten.
    if (isFireBallBtn && grow(FireBallButton, fireBall_, dt)) {
        FireBall_Power_Active();
    }
    if (isFireBtn && grow(FireButton, fire_, dt)) {
        Fire_Power_Active();
    }
    if (isMegicSpellBtn && grow(MegicSpellButton, spell_, dt)) {
        MegicSpell_Power_Active();
    }
}

bool PowersController::grow(const rc::ObjectRef& button, Recharge& r, float dt) {
    // At 0.02 s per frame each step adds 0.004: 247 frames give 0.988, still short, and frame 248
    // gives 0.992, which ends the recharge.
    r.fill += static_cast<double>(dt) * kFillPerSecond;
    setFill(button, static_cast<float>(r.fill));
    // The rate, the mark and dt are floats widened to double, so the tolerance absorbs their small
    // rounding differences.
    return r.fill >= kReadyFill - kFillTolerance;
}

void PowersController::begin(const rc::ObjectRef& button, bool& flag, Recharge& r,
                             const rc::Ref<rc::AudioSource>& sound) {
    // A call during a running recharge starts it again from zero.
    flag = true;
    setInteractable(button, false);
    r.fill = 0;
    setFill(button, 0);
    if (sound) {
        sound->play();
    }
}

void PowersController::finish(const rc::ObjectRef& button, bool& flag, Recharge& r) {
    flag = false;
    setInteractable(button, true);
    r.fill = 1;
    setFill(button, 1);
}

void PowersController::FireBall_Power() {
    begin(FireBallButton, isFireBallBtn, fireBall_, Sound_FireBall);
}

void PowersController::Fire_Power() {
    begin(FireButton, isFireBtn, fire_, Sound_Fire);
}

void PowersController::MegicSpell_Power() {
    begin(MegicSpellButton, isMegicSpellBtn, spell_, Sound_Spell);
}

// Also registered as a handler, so it can end a recharge early; lowering the flag stops the growth
// in the frame step.
void PowersController::FireBall_Power_Active() {
    finish(FireBallButton, isFireBallBtn, fireBall_);
}

void PowersController::Fire_Power_Active() {
    finish(FireButton, isFireBtn, fire_);
}

void PowersController::MegicSpell_Power_Active() {
    finish(MegicSpellButton, isMegicSpellBtn, spell_);
}
