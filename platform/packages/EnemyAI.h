#pragma once
// An enemy character: health (it is a HealthController), perception, chase, melee attack,
// patrol and death.
//
// Every frame, while alive: the object tagged targetTag ("Player") is the target when it is
// active, alive and within perceptionRadius. Within attackReach the enemy stands, faces it and
// hits its health component for attackDamage, at once and then every attackCooldown seconds;
// farther away it chases it on its NavMeshAgent at chaseSpeed. Each blow plays attackSound,
// when there is one. With no target it walks its
// waypointArea's points in order, cyclically, at patrolSpeed, and idles without one. An enemy
// without an agent steers its transform straight at the destination instead.
//
// Death (the health setter's first write of 0 or less) stops the enemy and plays dieState.
//
// The health step, every physics step: first the game's hook (healthStepHook, or the
// class-wide sharedHealthStepHook when the enemy has none), which may end the step by
// returning true; then the health recovery of HealthController.

#include "platform/audio/AudioSource.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/WaypointArea.h"

#include <functional>
#include <string>

namespace rc {

class Animator;
class NavMeshAgent;

class EnemyAI : public HealthController {
public:
    enum class State { Idle, Patrol, Chase, Attack, Dead };
    using HealthStepHook = std::function<bool(EnemyAI&)>;

    float perceptionRadius = 10;
    float attackReach = 1.5f;
    int attackDamage = 10;
    float attackCooldown = 1.5f;
    float chaseSpeed = 4;
    float patrolSpeed = 1.5f;
    float waypointReach = 1; // a patrol point counts as reached within this distance
    Ref<WaypointArea> waypointArea;
    std::string targetTag = "Player";
    std::string idleState = "Idle";
    std::string walkState = "Walk";
    std::string runState = "Run";
    std::string attackState = "Attack";
    std::string dieState = "Die";
    Ref<AudioSource> attackSound;

    // Kept for the game: true once this enemy's death has been counted.
    bool check_death = false;

    HealthStepHook healthStepHook;
    static inline HealthStepHook sharedHealthStepHook;

    State state() const { return state_; }
    GameObject* target() const { return target_.get(); }
    std::size_t waypointIndex() const { return waypoint_; }

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;

protected:
    bool beforeRecovery() override;

private:
    GameObject* findTarget();
    void chase(GameObject& target, float distanceToTarget);
    void patrol();
    void die();
    void moveTo(Vec3 destination, float speed);
    void halt();
    void face(Vec3 point);
    void enter(State next, const std::string& animation);

    State state_ = State::Idle;
    Ref<GameObject> target_;
    Ref<NavMeshAgent> agent_;
    Ref<Animator> animator_;
    std::size_t waypoint_ = 0;
    double nextAttack_ = 0;
    bool hasDestination_ = false;
    Vec3 destination_;
};

} // namespace rc
