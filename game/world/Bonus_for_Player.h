#pragma once
// A bonus dropped 2 s after an enemy's death. The latch onkz is shared by every instance:
// the first death seen blocks all other drops until some instance starts again.

#include "game/state/SharedState.h"
#include "platform/core/World.h"
#include "platform/packages/EnemyAI.h"

class Bonus_for_Player : public rc::Behaviour, public Bonus_for_PlayerShared {
public:
    rc::Ref<rc::EnemyAI> E_control;
    rc::TemplateRef bonus_thing;

    static constexpr double kDropDelay = 2;

    void onStart() override;
    void onLateFrame() override;
    // Starts the drop routine.
    void give_bonus();

private:
    rc::Routine dropBonus();
};
