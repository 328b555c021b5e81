#pragma once
// The flying craft (the UFO form). Eight input feeds, each 0..1, move or turn it along its own
// axes: forward/backward along +Z/-Z, rightward/leftward along +X/-X, upward/downward along
// +Y/-Y, rotateRight/rotateLeft about +Y/-Y. With useCustomInput the feeds are what the game
// writes; without it they come from the standard axes "Vertical" and "Horizontal" (forward
// and turning) and "Jump"/"Fire2" buttons (up and down).
//
// Hover physics: the craft holds its height. A Rigidbody on it flies without gravity (its
// velocity is set every physics step and restored to gravity when the controller is
// disabled); without one the transform is moved, as far as the solid colliders on
// obstacleMask let it, sliding along them (see PhysicsWorld::slide): it flies over what it
// clears.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rc {

class Rigidbody;

class FlightController : public Behaviour {
public:
    bool useCustomInput = false;
    float forward = 0, backward = 0, leftward = 0, rightward = 0;
    float upward = 0, downward = 0, rotateLeft = 0, rotateRight = 0;

    float forwardSpeed = 20; // m/s at full feed
    float strafeSpeed = 12;
    float climbSpeed = 8;
    float turnSpeed = 90;      // degrees per second
    LayerMask obstacleMask{0}; // what stops it (none unless configured)

    // World-space velocity of the last physics step (what the obstacles left of it).
    Vec3 velocity() const { return velocity_; }

    void onEnable() override;
    void onDisable() override;
    void onPhysicsStep() override;

private:
    void readStandardInput();

    Vec3 velocity_;
    bool hadGravity_ = false;
    Ref<Rigidbody> body_;
};

} // namespace rc
