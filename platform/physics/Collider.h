#pragma once
// Colliders: the shapes the physics simulates, casts hit and triggers report.
//
// A collider is a behaviour. While it is enabled and its object is active in the hierarchy it
// takes part in the simulation of the world's PhysicsWorld; disabling it, deactivating its
// object or destroying it takes it out (pairs it was in report their trigger exit).
//
// The body a collider belongs to is the Rigidbody on its object or on the nearest ancestor
// that has one (attachedRigidbody). A collider without one is static until code moves its
// transform; from then on it is a kinematic body that follows its transform every step.
//
// Configured fields are plain members so that scene files can set them; a change to one
// (size, radius, isTrigger, ...) is picked up at the next physics step.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rc {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

// How the navigation mesh treats a collider's shape.
enum class NavArea : std::uint8_t {
    None,     // not part of the navigation mesh
    Walkable, // ground agents walk on
    Obstacle, // carved out of the walkable ground
};

template <> struct EnumNames<NavArea> {
    static constexpr std::array<const char*, 3> names{"None", "Walkable", "Obstacle"};
};

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center; // offset of the shape in the object's local frame
    NavArea navArea = NavArea::None;

    // The rigid body on this object or its nearest ancestor; null for a body-less collider.
    Rigidbody* attachedRigidbody() const;

    // This shape as world-space triangles, three Vec3 per triangle appended to out, using the
    // object's current world pose and scale. Each triangle (a, b, c) is wound so that
    // cross(b - a, c - a) points out of the shape (up, for the top of a box); a mesh keeps
    // the winding of its data. Spheres and capsules come out as coarse polyhedra and, as in
    // the simulation, take the largest axis of the object's scale for their radius.
    void appendWorldTriangles(std::vector<Vec3>& out) const;

    // The world-space centre of the shape.
    Vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // The shape's triangles in the object's own axes, scaled by its lossy scale and relative
    // to the shape's centre; appendWorldTriangles rotates and places them.
    virtual void appendScaledTriangles(std::vector<Vec3>& out) const = 0;

private:
    friend class PhysicsWorld;
    ColliderState* state_ = nullptr; // owned by the PhysicsWorld while in the simulation
    PhysicsWorld* physics_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();

protected:
    void appendScaledTriangles(std::vector<Vec3>& out) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    void appendScaledTriangles(std::vector<Vec3>& out) const override;
};

// Axis of a capsule: 0 = X, 1 = Y, 2 = Z.
enum class CapsuleDirection : std::uint8_t { X, Y, Z };

template <> struct EnumNames<CapsuleDirection> {
    static constexpr std::array<const char*, 3> names{"X", "Y", "Z"};
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f; // end to end, caps included
    CapsuleDirection direction = CapsuleDirection::Y;

protected:
    void appendScaledTriangles(std::vector<Vec3>& out) const override;
};

// A static triangle mesh (ground, buildings). Under a rigid body it moves with the body but
// does not push it: a body needs convex colliders for its own contacts.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices; // local frame
    std::vector<int> triangles; // three vertex indices per triangle, wound as above

    // Replaces the mesh; the shape is rebuilt at the next physics step. (Edit the vectors
    // directly only before the collider is first enabled, or call setMesh afterwards.)
    void setMesh(std::vector<Vec3> meshVertices, std::vector<int> meshTriangles);
    std::uint32_t version() const { return version_; }

protected:
    void appendScaledTriangles(std::vector<Vec3>& out) const override;

private:
    std::uint32_t version_ = 0;
};

} // namespace rc
