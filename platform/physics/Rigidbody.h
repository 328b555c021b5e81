#pragma once
// A rigid body: makes its object (and the colliders on it and its descendants that have no
// nearer body) move under the simulation.
//
// A dynamic body is integrated by the physics step and its pose written back to the
// transform after the step. A kinematic body ignores forces and gravity and follows its
// transform; moving it by code pushes what it touches. Code may also move a dynamic body
// through its transform: the next step teleports it there and keeps its velocity.
//
// Settings changed at run time (kinematic, gravity, constraints, mass, drag) take effect at
// the next physics step.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace rc {

class PhysicsWorld;
class Registry;
struct BodyState;

enum class ForceMode : std::uint8_t {
    Force,          // newtons, over the next step (mass matters)
    Acceleration,   // m/s^2, over the next step (mass ignored)
    Impulse,        // N*s, at once (mass matters)
    VelocityChange, // m/s, at once (mass ignored)
};

// Freeze flags, combinable; FreezeAll is every axis of both.
enum RigidbodyConstraints : std::uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t flags);

    // Linear velocity in m/s; angular velocity in degrees per second about world axes.
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 degreesPerSecond);

    // Ignored on a kinematic body. Force and Acceleration act over the next physics step
    // (call them every step for a continuous push); Impulse and VelocityChange change the
    // velocity at once. Frozen axes are not affected.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // The world position of the body (its object's position).
    Vec3 position() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void registerType(Registry& registry);

private:
    friend class PhysicsWorld;
    void markDirty();
    Vec3 masked(Vec3 v) const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::uint32_t constraints_ = FreezeNone;

    Vec3 velocity_;
    Vec3 angularVelocity_; // degrees per second
    Vec3 pendingForce_;    // newtons, applied over the next step, then cleared
    bool settingsDirty_ = true;

    BodyState* state_ = nullptr; // owned by the PhysicsWorld while in the simulation
    PhysicsWorld* physics_ = nullptr;
};

} // namespace rc
