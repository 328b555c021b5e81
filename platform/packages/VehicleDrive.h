#pragma once
// The ground vehicles' shared driving model: speed along the heading and a heading that
// turns with steering in proportion to speed (a parked vehicle cannot turn on the spot).

#include "platform/core/Math.h"

namespace rc {

struct VehicleDriveSettings {
    float maxSpeed = 25;    // m/s forward
    float reverseSpeed = 6; // m/s backward
    float acceleration = 8; // m/s^2 at full throttle
    float brakeDeceleration = 20;
    float coastDeceleration = 3; // with neither throttle nor brake
    float steerRate = 70;        // degrees per second at full steering and full turning speed
    float fullTurnSpeed = 6;     // m/s from which steering has its full rate
};

struct VehicleDrive {
    float speed = 0;   // m/s, negative backwards
    float heading = 0; // yaw, degrees

    // throttle 0..1, brake 0..1 (reverses once stopped), steering -1..1 (positive: right).
    void step(const VehicleDriveSettings& s, float throttle, float brake, float steering, float dt);
    Vec3 forward() const;
};

} // namespace rc
