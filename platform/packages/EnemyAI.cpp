/*
 * Runs an enemy as a small state machine stepped once a frame: pick a target, then chase or strike
 * it, or else patrol. Chase and patrol share one movement path, where moveTo remembers the last
 * requested destination and halt forgets it, so the next move issues a fresh request. Animations
 * start on a change of state, except blows and death, which play their own. The enemy is listed in
 * ComponentIndex from enable to disable.
 */
#include "platform/packages/EnemyAI.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/ComponentIndex.h"

#include <cmath>

namespace rc {

namespace {

// Re-planning a chase path every frame is wasteful: only when the target moved this far.
constexpr float kReplanDistance = 0.25f;

HealthController* healthOf(GameObject& o) {
    if (auto* h = o.getComponent<HealthController>()) {
        return h;
    }
    return o.getComponentInChildren<HealthController>();
}

float flatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

void EnemyAI::onEnable() {
    ComponentIndex<EnemyAI>::add(world(), *this);
}

void EnemyAI::onDisable() {
    ComponentIndex<EnemyAI>::remove(world(), *this);
}

void EnemyAI::onStart() {
    HealthController::onStart();
    agent_ = gameObject().getComponent<NavMeshAgent>();
    animator_ = gameObject().getComponent<Animator>();
    // Comes after the lookups above because die stops the agent and plays its animation through
    // them.
    if (isDead) {
        die();
    }
}

bool EnemyAI::beforeRecovery() {
    const HealthStepHook& hook = healthStepHook ? healthStepHook : sharedHealthStepHook;
    return hook && hook(*this);
}

void EnemyAI::onFrame() {
    if (isDead) {
        // die sets the state to Dead, so it runs once however long isDead stays true.
        if (state_ != State::Dead) {
            die();
        }
        return;
    }
    GameObject* target = findTarget();
    if (target) {
        chase(*target, distance(transform().position(), target->transform().position()));
    } else {
        patrol();
    }
}

GameObject* EnemyAI::findTarget() {
    GameObject* t = target_.get();
    // The cached object is kept while it is active and tagged, so the search runs only when it is
    // lost. A dead or distant one stays cached, and target() still returns it.
    if (!t || !t->activeInHierarchy() || !t->compareTag(targetTag)) {
        target_ = world().findWithTag(targetTag);
        t = target_.get();
    }
    if (!t) {
        return nullptr;
    }
    if (HealthController* h = healthOf(*t); h && h->isDead) {
        return nullptr;
    }
    if (distance(transform().position(), t->transform().position()) > perceptionRadius) {
        return nullptr;
    }
    return t;
}

void EnemyAI::chase(GameObject& target, float distanceToTarget) {
    const Vec3 at = target.transform().position();
    if (distanceToTarget > attackReach) {
        enter(State::Chase, runState);
        moveTo(at, chaseSpeed);
        return;
    }
    if (state_ != State::Attack) {
        // Arriving in reach: the first blow lands at once.
        nextAttack_ = world().time();
    }
    // The empty name starts no animation on entry; each blow below plays attackState itself.
    enter(State::Attack, "");
    halt();
    face(at);
    if (world().time() + kTimeTolerance >= nextAttack_) {
        // Counted from this blow, not from the time it was due, so a long frame does not cause a
        // burst of catch-up hits.
        nextAttack_ = world().time() + attackCooldown;
        if (HealthController* h = healthOf(target)) {
            h->takeDamage(static_cast<float>(attackDamage), gameObject().name());
        }
        if (Animator* a = animator_.get(); a && a->hasState(attackState)) {
            a->play(attackState);
        }
        if (AudioSource* sound = attackSound.get()) {
            sound->play();
        }
    }
}

void EnemyAI::patrol() {
    std::vector<GameObject*> points;
    if (WaypointArea* area = waypointArea.get()) {
        points = area->activeWaypoints();
    }
    if (points.empty()) {
        enter(State::Idle, idleState);
        halt();
        return;
    }
    if (state_ != State::Patrol) {
        hasDestination_ = false; // resume the patrol where it was left
    }
    enter(State::Patrol, walkState);
    // The number of active points can change between frames: index 3 with two points left wraps to
    // 1 instead of reading past the end.
    waypoint_ %= points.size();
    if (flatDistance(transform().position(), points[waypoint_]->transform().position()) <=
        waypointReach) {
        waypoint_ = (waypoint_ + 1) % points.size();
    }
    moveTo(points[waypoint_]->transform().position(), patrolSpeed);
}

void EnemyAI::die() {
    state_ = State::Dead;
    halt();
    if (Animator* a = animator_.get(); a && a->hasState(dieState)) {
        a->play(dieState);
    }
}

void EnemyAI::moveTo(Vec3 destination, float speed) {
    if (NavMeshAgent* agent = agent_.get()) {
        agent->speed = speed;
        // Compared with the last requested point, not last frame's, so slow drift adds up: a
        // target moving 0.1 a frame triggers a new path on the third frame, at 0.3.
        if (!hasDestination_ || distance(destination, destination_) > kReplanDistance ||
            agent->isStopped()) {
            agent->setDestination(destination);
            agent->setStopped(false);
            destination_ = destination;
            hasDestination_ = true;
        }
        return;
    }
    destination_ = destination;
    hasDestination_ = true;
    Vec3 pos = transform().position();
    Vec3 to{destination.x - pos.x, 0, destination.z - pos.z};
    const float d = to.magnitude();
    const float step = speed * world().deltaTime();
    if (d <= 1e-4f) {
        return;
    }
    face(destination);
    // The step is capped at the distance left: 4 m/s over 0.02 s is 0.08 m, but with 0.05 m to go
    // it moves 0.05 and does not overshoot.
    transform().setPosition(pos + to * (std::min(step, d) / d));
}

void EnemyAI::halt() {
    hasDestination_ = false;
    if (NavMeshAgent* agent = agent_.get()) {
        agent->setStopped(true);
    }
}

void EnemyAI::face(Vec3 point) {
    const Vec3 pos = transform().position();
    const Vec3 dir{point.x - pos.x, 0, point.z - pos.z};
    // A point straight above, below or at the enemy gives no heading, so the old rotation stays.
    if (dir.sqrMagnitude() > 1e-6f) {
        transform().setRotation(Quat::lookRotation(dir));
    }
}

void EnemyAI::enter(State next, const std::string& animation) {
    if (state_ == next) {
        return;
    }
    state_ = next;
    if (Animator* a = animator_.get(); a && !animation.empty() && a->hasState(animation)) {
        a->play(animation);
    }
}

} // namespace rc
