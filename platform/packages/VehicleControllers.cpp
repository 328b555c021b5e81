#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

float yawOf(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

void readAxes(const World& world, float& throttle, float& brake, float& steering) {
    const InputSystem* input = world.system<InputSystem>();
    const float v = input ? input->getAxis("Vertical") : 0.0f;
    throttle = std::max(v, 0.0f);
    brake = std::max(-v, 0.0f);
    steering = input ? input->getAxis("Horizontal") : 0.0f;
}

// Moves a ground vehicle by its drive state: through its body's velocity when it has a
// dynamic one (gravity keeps the vertical part), else through its transform, as far as the
// walls on obstacles let it (a level slide). It goes on at the speed it made: driven into a
// wall it stands, and one that scrapes along a wall at a steep angle slows down.
void apply(GameObject& vehicle, Rigidbody* rb, VehicleDrive& d, Quat rotation, LayerMask obstacles,
           float dt) {
    const Vec3 v = d.forward() * d.speed;
    Transform& t = vehicle.transform();
    t.setRotation(rotation);
    if (rb && !rb->isKinematic()) {
        rb->setVelocity({v.x, rb->velocity().y, v.z});
        rb->setAngularVelocity(Vec3::zero());
        return;
    }
    PhysicsWorld* physics = vehicle.world().system<PhysicsWorld>();
    const Vec3 moved =
        physics ? physics->slide(vehicle, v, dt, obstacles, SlidePlane::Level) : v * dt;
    t.setPosition(t.position() + moved);
    const float made = moved.magnitude() / dt;
    if (made < std::abs(d.speed)) {
        d.speed = std::copysign(made, d.speed);
    }
}

} // namespace

void BikeController::onStart() {
    body_ = gameObject().getComponent<Rigidbody>();
    drive_.heading = yawOf(transform());
}

void BikeController::onEnable() {
    // Shown again (the robot turned back into the bike): it starts at rest, upright.
    drive_.speed = 0;
    lean_ = 0;
}

void BikeController::onPhysicsStep() {
    // The heading is the transform's: the game places the bike where the robot stood, facing
    // its way, and that must not be undone by the heading of an earlier ride.
    drive_.heading = yawOf(transform());
    if (useInputAxes) {
        readAxes(world(), throttle_, brake_, steering_);
    }
    const float dt = world().deltaTime();
    drive_.step(drive, throttle_, brake_, steering_, dt);
    const float speedShare =
        drive.maxSpeed > 0 ? std::clamp(std::abs(drive_.speed) / drive.maxSpeed, 0.0f, 1.0f) : 0;
    const float targetLean = std::clamp(steering_, -1.0f, 1.0f) * maxLeanAngle * speedShare;
    const float maxStep = leanSpeed * dt;
    lean_ += std::clamp(targetLean - lean_, -maxStep, maxStep);
    // A positive roll about +Z tips the bike to its left: leaning right is a negative roll.
    apply(gameObject(), body_.get(), drive_, Quat::euler(0, drive_.heading, -lean_), obstacleMask,
          dt);
}

void CarController::onStart() {
    body_ = gameObject().getComponent<Rigidbody>();
    drive_.heading = yawOf(transform());
}

void CarController::onEnable() {
    drive_.speed = 0;
}

void CarController::onPhysicsStep() {
    drive_.heading = yawOf(transform()); // as the bike's: whoever turned the car last wins
    if (useInputAxes) {
        readAxes(world(), throttle_, brake_, steering_);
    }
    const float dt = world().deltaTime();
    drive_.step(drive, throttle_, brake_, steering_, dt);
    apply(gameObject(), body_.get(), drive_, Quat::euler(0, drive_.heading, 0), obstacleMask, dt);
}

} // namespace rc
