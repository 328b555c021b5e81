#pragma once
// The physics simulation of one World, over Bullet. Add it before creating objects:
//
//   world.addSystem<rc::PhysicsWorld>(world);
//
// Colliders, rigid bodies and particle systems find it through world.system<PhysicsWorld>()
// when they are enabled. Each physics step (see onPhysicsStep) syncs what code moved, runs
// one fixed 0.02 s simulation step, writes the dynamic bodies back and then dispatches the
// step's contacts in a fixed pair order.
//
// Contact hooks run on the main thread after the simulation step. They may destroy objects
// (deferred to the end of the frame as always), deactivate objects or disable colliders
// (immediate: the pairs involved report their trigger exit at once and are not dispatched
// further this step).

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace rc {

class Collider;
class Rigidbody;
class ParticleSystem;
struct ColliderState;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached body, if any
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

enum class TriggerQuery : std::uint8_t { Ignore, Collide };

// Which way a slide may turn a move that meets a surface.
enum class SlidePlane : std::uint8_t {
    Free,  // along the surface, whichever way it faces (a flying craft)
    Level, // along walls and never up or down them (what keeps to the ground)
};

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // Whether objects on layers a and b collide and report contacts (symmetric; all pairs
    // collide by default). Casts are filtered by their own layer mask instead.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Casts see the simulation as the last physics step left it, plus the colliders and
    // bodies that joined since (at their current poses); other moves by code since then are
    // seen from the next step on. A cast that starts inside a shape does not hit that shape.
    //
    // The nearest collider hit by the ray within maxDistance (direction need not be unit
    // length). Triggers are skipped unless asked for.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                 TriggerQuery triggers = TriggerQuery::Ignore);
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e6f,
                 LayerMask mask = {}, TriggerQuery triggers = TriggerQuery::Ignore) {
        return raycast(origin, direction, maxDistance, mask, hit, triggers);
    }
    // The nearest collider on the segment from -> to.
    bool linecast(Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit,
                  TriggerQuery triggers = TriggerQuery::Ignore);

    // A move as a character or a vehicle makes it: the mover's solid convex colliders (on its
    // object and below it, unless under a dynamic body of their own) are swept along
    // velocity * dt and stop at the solid colliders on the obstacle layers that nothing pushes
    // (static colliders and kinematic bodies; never the mover's own), sliding along what they
    // meet. Dynamic bodies are no obstacles: the mover pushes them in the simulation. A mover
    // that a turn has taken a little way into a static obstacle (up to half a metre) is put
    // out of it first; whatever it is caught in deeper, it may always move out of, never
    // further in. The transform is left alone: the displacement the mover may make is
    // returned (velocity * dt with no obstacle layers).
    //
    // Each obstacle run into is a collision of the next simulation step, heard by both sides
    // like every collision (once when the touch begins, not again while the mover keeps
    // pressing), with velocity as the mover's side of the relative velocity: a ram reports
    // the speed it was made at, not what is left of it after the stop.
    Vec3 slide(GameObject& mover, Vec3 velocity, float dt, LayerMask obstacles,
               SlidePlane plane = SlidePlane::Free);

    // One physics step; called by the world after the behaviours' onPhysicsStep.
    void onPhysicsStep(float dt) override;
    // The colliders below a reparented object look for their body again.
    void onReparented(GameObject& object) override;

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // The physics steps begun so far: the step in progress counts once its particles move.
    std::uint32_t stepsTaken() const { return stepsTaken_; }

    // ---- used by the physics components ----
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addParticleSystem(ParticleSystem& system);
    void removeParticleSystem(ParticleSystem& system);

private:
    friend class ParticleSystem;
    struct Impl;
    static void setAttached(ColliderState& collider, Rigidbody* body);
    // Marks the colliders on the object and below it to find their body again.
    void resolveBelow(GameObject& top);
    // Drops the places of the particle systems that left, once half the list is such places.
    void compactParticleSystems();
    // See onPhysicsStep; forStep also hands velocities and forces to Bullet.
    void sync(float dt, bool forStep);
    // A cast against the simulation as it stands, skipping the shapes of ignoreObject and of
    // ignoreBody (a particle system's own).
    bool castSegment(Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit, bool triggers,
                     const GameObject* ignoreObject, const Rigidbody* ignoreBody);

    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<std::uint32_t, 32> layerMasks_;
    std::uint32_t stepsTaken_ = 0;
    std::unique_ptr<Impl> impl_;
};

} // namespace rc
