#pragma once
// Collects the coin bonuses ("Bonus") that touch the player: the bonus vanishes, the bonus
// image shows for 1.2 s and, 0.7 s after the pickup, adding is raised for the mission
// controller to credit 100 coins.

#include "game/state/SharedState.h"
#include "platform/core/World.h"

class Pick_Bonus : public rc::Behaviour, public Pick_BonusShared {
public:
    rc::ObjectRef BonusImage; // optional

    static constexpr double kCreditAfter = 0.7;
    static constexpr double kImageAfterCredit = 0.5;

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;

private:
    rc::Routine collect();
};
