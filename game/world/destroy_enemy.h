#pragma once
// An enemy's death on the HUD and in the scene: the death icon, the remains effect, and the
// enemy's removal 2 s after this component first sees it dead.

#include "platform/core/World.h"
#include "platform/packages/EnemyAI.h"

class destroy_enemy : public rc::Behaviour {
public:
    rc::Ref<rc::EnemyAI> En_control;
    rc::TemplateRef deadParticles; // optional
    bool isDead = false;

    static constexpr double kRemoveSeconds = 2;

    void onStart() override;
    void onLateFrame() override;
};
