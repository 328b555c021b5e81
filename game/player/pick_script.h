#pragma once
// Grabbing and throwing a parked car. pick_Car() stops the current car's agent and plays the
// grab; 1.25 s later a throwable copy of that car appears at "generate_car" and the parked
// car is hidden; the copy is held 0.1 s later and thrown 0.9 s after that along the player's
// facing, with a little lift, and removed 10 s later.

#include "game/state/SharedState.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

class pick_script : public rc::Behaviour {
public:
    rc::TemplateRef car1, car2, car3, car4, car5, car6, car7; // one per car number
    rc::ObjectRef pickButton;
    rc::ObjectRef Player; // tag "Player"
    rc::Ref<rc::Animator> anim;
    rc::ObjectRef Generate_Pos; // tag "generate_car"
    rc::TemplateRef Child_Current_Car;

    static constexpr double kGrab = 1.25;
    static constexpr double kHold = 0.1;
    static constexpr double kWindUp = 0.9;
    static constexpr double kThrownLife = 10;
    static constexpr float kThrowForce = 2000;
    static constexpr float kLift = 0.08f;

    void onFrame() override;

    void pick_Car();

private:
    rc::Routine real_car();
};
