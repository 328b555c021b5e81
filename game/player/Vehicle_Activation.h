#pragma once
// Swaps the robot for a drivable vehicle when its drive button is pressed: the robot, its
// controls and camera are hidden, the parked vehicle is destroyed and the drivable one is
// shown with the car camera following it. There is no way back out of a vehicle.

#include "platform/core/World.h"

#include <string>

class Vehicle_Activation : public rc::Behaviour {
public:
    rc::ObjectRef StaticVehicel, DrivingVehicle;
    rc::ObjectRef PlayerControl, VehicleControl;
    rc::ObjectRef CarCamera, MainCamera;
    rc::ObjectRef Destination;
    rc::ObjectRef Player; // the object tagged "Player"

    void onFrame() override;

    void DriveButton();

private:
    // The last lookup result written to the log: a missing player is logged when the result
    // changes, not on every frame of the rest of the mission.
    std::string lastLogged_;
};
