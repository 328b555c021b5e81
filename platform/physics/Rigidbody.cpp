/*
 * Keeps a body's settings, velocity and pending force for the PhysicsWorld, which does the
 * simulating. The settings setters store a value and raise settingsDirty_; velocity changes do
 * not. The body joins the simulation in onEnable and leaves it in onDisable, onDestroy or the
 * destructor.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace rc {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // A null state_ means the body is not in the simulation, so there is nothing to remove.
    if (physics_ && state_) {
        physics_->removeBody(*this);
    }
}

void Rigidbody::markDirty() {
    settingsDirty_ = true;
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    markDirty();
}
void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    markDirty();
}
void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    markDirty();
}
void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    markDirty();
}
void Rigidbody::setKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    markDirty();
}
void Rigidbody::setConstraints(std::uint32_t flags) {
    // Drops bits that are no freeze flag: 0xFF is stored as 0x7E, as the flags take bits 1 to 6.
    constraints_ = flags & FreezeAll;
    markDirty();
}

Vec3 Rigidbody::masked(Vec3 v) const {
    return {constraints_ & FreezePositionX ? 0 : v.x, constraints_ & FreezePositionY ? 0 : v.y,
            constraints_ & FreezePositionZ ? 0 : v.z};
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
}
void Rigidbody::setAngularVelocity(Vec3 degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    // A mass of zero or less counts as 1, so the division below stays defined. With mass 2, an
    // Impulse of 10 adds 5 m/s at once and an Acceleration of 10 queues 20 N.
    const float m = mass_ > 0 ? mass_ : 1;
    switch (mode) {
    case ForceMode::Force:
        pendingForce_ += force;
        break;
    case ForceMode::Acceleration:
        pendingForce_ += force * m;
        break;
    case ForceMode::Impulse:
        velocity_ += masked(force / m);
        break;
    case ForceMode::VelocityChange:
        velocity_ += masked(force);
        break;
    }
}

Vec3 Rigidbody::position() const {
    return gameObject().transform().position();
}

void Rigidbody::onEnable() {
    // Looked up until found, then kept; without a PhysicsWorld the body stays out until a later
    // enable finds one.
    if (!physics_) {
        physics_ = world().system<PhysicsWorld>();
    }
    if (physics_) {
        physics_->addBody(*this);
    }
}

void Rigidbody::onDisable() {
    if (physics_) {
        physics_->removeBody(*this);
    }
}

void Rigidbody::onDestroy() {
    if (physics_) {
        physics_->removeBody(*this);
    }
}

void Rigidbody::registerType(Registry& registry) {
    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("constraints", &Rigidbody::constraints_)
        .field("velocity", &Rigidbody::velocity_);
}

} // namespace rc
