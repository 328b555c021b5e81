#pragma once
// The recharge of the three power buttons (fire ball, fire flame, magic spell). A press
// disables the button and empties its radial fill; the fill then grows by 0.2 per second of
// frame time and, once it reaches 0.99 (4.95 s after the press), snaps to full and the
// button can be pressed again. The three recharges run independently, hidden or not.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class PowersController : public rc::Behaviour {
public:
    rc::ObjectRef FireButton; // each button object has a UI button and a UI image
    rc::ObjectRef FireBallButton;
    rc::ObjectRef MegicSpellButton;
    rc::Ref<rc::AudioSource> Sound_Fire, Sound_FireBall, Sound_Spell;

    bool isFireBtn = false;
    bool isFireBallBtn = false;
    bool isMegicSpellBtn = false;

    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kReadyFill = 0.99f;

    void onStart() override;
    void onFrame() override;

    void FireBall_Power();
    void Fire_Power();
    void MegicSpell_Power();
    void FireBall_Power_Active();
    void Fire_Power_Active();
    void MegicSpell_Power_Active();

private:
    // The fill as the recharge counts it, kept in double so that the sum of many small
    // frame steps does not miss the 0.99 mark by a rounding error.
    struct Recharge {
        double fill = 1;
    };
    void begin(const rc::ObjectRef& button, bool& flag, Recharge& r,
               const rc::Ref<rc::AudioSource>& sound);
    void finish(const rc::ObjectRef& button, bool& flag, Recharge& r);
    // True when the recharge has reached the mark.
    bool grow(const rc::ObjectRef& button, Recharge& r, float dt);

    Recharge fireBall_, fire_, spell_;
};
