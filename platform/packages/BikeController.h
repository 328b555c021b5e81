#pragma once
// The motorbike. Throttle, brake and steering come from the bike's on-screen controls through
// the setters (also button handlers taking a value), or from the standard axes "Vertical" and
// "Horizontal" with useInputAxes. The bike leans into curves: up to maxLeanAngle degrees,
// in proportion to steering and speed, eased at leanSpeed degrees per second.
//
// It drives on the ground plane at its height; a Rigidbody on it gets its horizontal
// velocity set each physics step (gravity keeps acting), otherwise the transform moves as far
// as the walls on obstacleMask let it, sliding along them and losing the speed they take
// (see PhysicsWorld::slide).
// Each step starts from the heading of its transform, so whoever turned the bike last (the
// game putting it down where the robot stood) wins; shown again, it starts at rest.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/packages/VehicleDrive.h"

namespace rc {

class Rigidbody;

class BikeController : public Behaviour {
public:
    bool useInputAxes = false;
    VehicleDriveSettings drive{30, 5, 10, 25, 3, 80, 5};
    LayerMask obstacleMask{0}; // walls on these layers stop it (none unless configured)
    float maxLeanAngle = 35;
    float leanSpeed = 90;

    void setThrottle(float value) { throttle_ = value; }
    void setBrake(float value) { brake_ = value; }
    void setSteering(float value) { steering_ = value; }
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steering() const { return steering_; }

    float speed() const { return drive_.speed; }
    float heading() const { return drive_.heading; }
    // Positive: leaning right.
    float leanAngle() const { return lean_; }

    void onStart() override;
    void onEnable() override;
    void onPhysicsStep() override;

private:
    VehicleDrive drive_;
    float throttle_ = 0, brake_ = 0, steering_ = 0;
    float lean_ = 0;
    Ref<Rigidbody> body_;
};

} // namespace rc
