#pragma once
// The volume round a pickable car: while the "Player" stands in it the pick button shows and
// this car becomes the class-wide current car (detection::current_car_No / current_car),
// which stays set after the player walks away.

#include "game/state/SharedState.h"
#include "platform/core/World.h"

class detection : public rc::Behaviour, public detectionShared {
public:
    int car_No = 1; // 1 to 7
    rc::ObjectRef Pick_Button;
    rc::ObjectRef Player; // the object tagged "Player"

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};
