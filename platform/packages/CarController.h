#pragma once
// A drivable car. Drive input comes from the standard axes "Vertical" (throttle forward,
// brake and reverse backward) and "Horizontal" (steering) unless useInputAxes is off, in which
// case the setters (also button handlers taking a value) drive it. Like the bike, it keeps to
// its height; a Rigidbody on it gets its horizontal velocity set every physics step, and
// without one the walls on obstacleMask stop it as they stop the bike.
// It too starts each step from its transform's heading, and starts at rest when shown.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/packages/VehicleDrive.h"

namespace rc {

class Rigidbody;

class CarController : public Behaviour {
public:
    bool useInputAxes = true;
    VehicleDriveSettings drive{};
    LayerMask obstacleMask{0}; // walls on these layers stop it (none unless configured)

    void setThrottle(float value) { throttle_ = value; }
    void setBrake(float value) { brake_ = value; }
    void setSteering(float value) { steering_ = value; }

    float speed() const { return drive_.speed; }
    float heading() const { return drive_.heading; }

    void onStart() override;
    void onEnable() override;
    void onPhysicsStep() override;

private:
    VehicleDrive drive_;
    float throttle_ = 0, brake_ = 0, steering_ = 0;
    Ref<Rigidbody> body_;
};

} // namespace rc
