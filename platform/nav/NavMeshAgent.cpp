/*
 * Passes an agent's commands to the NavigationSystem it is registered with, or applies them to the
 * agent itself while system_ is null; enabling registers the agent and disabling removes it.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"

namespace rc {

void NavMeshAgent::setDestination(Vec3 target) {
    if (system_) {
        system_->setDestination(*this, target);
        return;
    }
    // No navigation in this world (or the agent is off): remember where to go.
    hasDestination_ = true;
    // joinCrowd skips arrived agents, so this must be cleared for the target to be taken up later.
    arrived_ = false;
    destination_ = target;
    remaining_ = distance(feet(), target);
}

void NavMeshAgent::setStopped(bool stopped) {
    if (system_) {
        system_->setStopped(*this, stopped);
    } else {
        stopped_ = stopped;
    }
}

void NavMeshAgent::warp(Vec3 position) {
    if (system_) {
        system_->warp(*this, position);
    } else {
        // Not snapped to a mesh here; joining the crowd later does that.
        standOn(position);
    }
}

Vec3 NavMeshAgent::feet() const {
    return transform().position() - Vec3::up() * baseOffset;
}

void NavMeshAgent::standOn(Vec3 point) {
    transform().setPosition(point + Vec3::up() * baseOffset);
}

void NavMeshAgent::onEnable() {
    // Without a system nothing is lost: the NavigationSystem constructor adds agents already
    // enabled.
    if (auto* nav = world().system<NavigationSystem>()) {
        nav->addAgent(*this);
    }
}

void NavMeshAgent::onDisable() {
    if (system_) {
        system_->removeAgent(*this);
    }
}

void NavMeshAgent::onDestroy() {
    // Harmless after an earlier onDisable, since removeAgent has already nulled system_.
    onDisable();
}

void registerNavComponents(Registry& registry) {
    registry.add<NavMeshAgent>("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("avoidancePriority", &NavMeshAgent::avoidancePriority);
}

} // namespace rc
