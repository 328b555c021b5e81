#pragma once
// The fire-ball attack: the chosen robot winds up ("ChargePunch") at the press, and 0.8 s
// later the fire ball leaves the launch point tagged "Location_Particle_1"; it is removed
// 3 s after it was created. The fire-ball button is shown on start on even levels.

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

#include <vector>

class Power_Handler : public rc::Behaviour {
public:
    std::vector<rc::ObjectRef> Players_List; // the robots, in showroom order
    rc::ObjectRef player_Selected;
    rc::Ref<rc::Animator> Player_animation;
    rc::ObjectRef Location_FB_Particle; // found by tag while empty
    rc::ObjectRef FireBall_Btn1;
    rc::TemplateRef FB_particle_Prefab;
    rc::Ref<rc::AudioSource> FireBall_Sound1;

    static constexpr double kWindUp = 0.8;
    static constexpr double kBallLife = 3;

    void onStart() override;
    void onLateFrame() override;

    void FireBall_Power();

private:
    rc::Routine launch();
};

// The same attack under a second name, for scenes that carry a handler of each kind.
class Bus_PowerHandler : public Power_Handler {};
