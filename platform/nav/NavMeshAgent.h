#pragma once
// A navigation agent: moves its object over the navigation mesh towards a destination,
// avoiding the other agents.
//
// The world's NavigationSystem drives it: while the agent is enabled and its object active,
// it is part of the system's crowd (from the moment it is enabled, if there is a mesh; else
// as soon as one is built; an agent of a scene being loaded waits for that scene's mesh).
// Each physics step the system moves it and writes its object's position (baseOffset above
// the mesh surface) and heading (towards its motion). Disabling the agent, deactivating or
// destroying its object takes it out of the crowd. Without a system or a mesh the agent keeps
// its destination and waits.
//
// The configured fields are plain members; a change is picked up at the next physics step.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace rc {

class NavigationSystem;

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;        // top speed, m/s
    float acceleration = 8.0f; // m/s²
    float angularSpeed = 120;  // how fast the object turns to face its motion, degrees/s
    // The agent counts as arrived (and stops) this close to its destination, measured along
    // the path.
    float stoppingDistance = 0;
    float radius = 0.5f;
    // How far above the mesh surface the object's pivot stands: a body whose pivot is at its
    // middle (so that whatever aims at it aims at its middle) rides this high.
    float baseOffset = 0;
    // 1 (most important) to 99 (least): a less important agent gives way more, and steps
    // aside more readily, than a more important one.
    int avoidancePriority = 50;

    // Heads for the mesh point nearest to target. The remaining distance reads the length of
    // the path at once. A stopped agent stays stopped: the new destination waits for resume.
    void setDestination(Vec3 target);
    // The point on the mesh the agent heads for: the one nearest to the target, or when that
    // cannot be reached the reachable point closest to it (the target itself until there is
    // a mesh).
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }

    bool isStopped() const { return stopped_; }
    // Stopping halts the agent where it is, at once; resuming carries on to the destination.
    void setStopped(bool stopped);

    // Distance left along the path to the destination: set when the destination is set,
    // updated every physics step, 0 once arrived (and with no destination).
    float remainingDistance() const { return remaining_; }
    // World velocity of the last step.
    Vec3 velocity() const { return velocity_; }
    // Moves the agent (and its object) to the mesh point nearest to position, without walking.
    // The destination, if any, is kept.
    void warp(Vec3 position);

    // True while the agent is part of the crowd, i.e. moving on a mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavigationSystem;

    // Where the agent stands: its pivot lowered by baseOffset.
    Vec3 feet() const;
    // Puts its object's pivot baseOffset above a point it stands on.
    void standOn(Vec3 point);

    NavigationSystem* system_ = nullptr; // set while registered
    int crowdIndex_ = -1;                // slot in the crowd; -1 while waiting
    std::size_t listIndex_ = 0;          // position in the system's agent list
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    Vec3 destination_;
    float remaining_ = 0;
    Vec3 velocity_;
    // The parameters last given to the crowd, to notice field changes.
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1;
    int appliedPriority_ = -1;
};

// Registers NavMeshAgent and its configured fields.
void registerNavComponents(Registry& registry);

} // namespace rc
