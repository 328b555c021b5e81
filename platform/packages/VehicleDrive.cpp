/*
 * Advances a vehicle's speed and heading by one time step; the caller turns these into movement
 * through forward().
 */
#include "platform/packages/VehicleDrive.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {
float approach(float value, float target, float maxDelta) {
    if (value < target) {
        return std::min(value + maxDelta, target);
    }
    return std::max(value - maxDelta, target);
}
} // namespace

void VehicleDrive::step(const VehicleDriveSettings& s, float throttle, float brake, float steering,
                        float dt) {
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    brake = std::clamp(brake, 0.0f, 1.0f);
    steering = std::clamp(steering, -1.0f, 1.0f);
    // Throttle wins over brake unless the vehicle rolls backwards, where a pressed brake is tested
    // first and keeps it reversing.
    if (throttle > 0 && speed >= 0) {
        speed = std::min(speed + s.acceleration * throttle * dt, s.maxSpeed);
    } else if (brake > 0 && speed > 0) {
        speed = std::max(speed - s.brakeDeceleration * brake * dt, 0.0f);
    } else if (brake > 0) {
        speed = std::max(speed - s.acceleration * brake * dt, -s.reverseSpeed);
    } else if (throttle > 0) {
        // Throttle while rolling backwards brakes first.
        speed = std::min(speed + s.brakeDeceleration * throttle * dt, 0.0f);
    } else {
        speed = approach(speed, 0, s.coastDeceleration * dt);
    }
    // At speed 3 with fullTurnSpeed 6 the factor is 0.5, so a steerRate of 70 turns 35 degrees per
    // second. It is negative in reverse, which swaps the turning direction.
    const float turnFactor =
        s.fullTurnSpeed > 0 ? std::clamp(speed / s.fullTurnSpeed, -1.0f, 1.0f) : 1;
    heading += steering * s.steerRate * turnFactor * dt;
    // fmod keeps the sign: -370 becomes -10.
    heading = std::fmod(heading, 360.0f);
}

Vec3 VehicleDrive::forward() const {
    return {std::sin(heading * kDegToRad), 0, std::cos(heading * kDegToRad)};
}

} // namespace rc
