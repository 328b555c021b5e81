#pragma once
// The volume round a drivable vehicle: while the "Player" stands in it, the drive button of
// this vehicle's number is shown; anything leaving the volume hides it. The three drive
// buttons are found by their tags "Drive", "Drive2" and "Drive3" (active objects only, so a
// button has to be active when it is first looked up).

#include "platform/core/World.h"

class Car_Trigger : public rc::Behaviour {
public:
    int VehicleNumber = 1; // 1, 2 or 3
    rc::ObjectRef DrivingButton1, DrivingButton2, DrivingButton3;

    void onFrame() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

private:
    void showButton(bool visible);
};
