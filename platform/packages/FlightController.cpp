/*
 * Turns eight input feeds into a yaw and a velocity each physics step, then hands the velocity to
 * a rigidbody or moves the transform itself. Opposite feeds are subtracted, so equal values cancel
 * out. Enabling looks up the body and switches its gravity off, and disabling puts the remembered
 * setting back.
 */
#include "platform/packages/FlightController.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace rc {

void FlightController::onEnable() {
    body_ = gameObject().getComponent<Rigidbody>();
    if (Rigidbody* rb = body_.get()) {
        hadGravity_ = rb->useGravity();
        rb->setUseGravity(false);
    }
}

void FlightController::onDisable() {
    if (Rigidbody* rb = body_.get()) {
        rb->setUseGravity(hadGravity_);
    }
}

void FlightController::readStandardInput() {
    const InputSystem* input = world().system<InputSystem>();
    if (!input) {
        // Zeroed so that feeds left from an earlier step do not keep the craft moving.
        forward = backward = leftward = rightward = upward = downward = rotateLeft = rotateRight =
            0;
        return;
    }
    const float v = input->getAxis("Vertical");
    const float h = input->getAxis("Horizontal");
    forward = std::max(v, 0.0f);
    backward = std::max(-v, 0.0f);
    rotateRight = std::max(h, 0.0f);
    rotateLeft = std::max(-h, 0.0f);
    leftward = rightward = 0;
    upward = input->getButton("Jump") ? 1.0f : 0.0f;
    downward = input->getButton("Fire2") ? 1.0f : 0.0f;
}

void FlightController::onPhysicsStep() {
    if (!useCustomInput) {
        readStandardInput();
    }
    const float dt = world().deltaTime();
    const float yawRate = (rotateRight - rotateLeft) * turnSpeed;
    if (yawRate != 0) {
        // Turning comes first so that the velocity below follows the new heading; full feed at 90
        // degrees per second over 0.02 s turns it 1.8 degrees.
        transform().rotate(Vec3{0, yawRate * dt, 0}, Space::Self);
    }
    const Vec3 local{(rightward - leftward) * strafeSpeed, (upward - downward) * climbSpeed,
                     (forward - backward) * forwardSpeed};
    velocity_ = transform().transformDirection(local);

    Rigidbody* rb = body_.get();
    // A craft with a kinematic body is moved through its transform, like one without a body.
    if (rb && !rb->isKinematic()) {
        rb->setVelocity(velocity_);
        rb->setAngularVelocity(Vec3::zero());
    } else if (PhysicsWorld* physics = world().system<PhysicsWorld>()) {
        const Vec3 flown = physics->slide(gameObject(), velocity_, dt, obstacleMask);
        velocity_ = flown / dt;
        transform().setPosition(transform().position() + flown);
    } else {
        transform().setPosition(transform().position() + velocity_ * dt);
    }
}

} // namespace rc
