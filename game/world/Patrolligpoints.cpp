/*
 * The member number is the index of the current target. onFrame measures the straight distance to
 * that point and, once close enough, chooses the next index and lets headFor pass it to the agent.
 */
#include "game/world/Patrolligpoints.h"

#include "platform/packages/ObjectRotator.h"

void Patrolligpoints::onStart() {
    agent_ = gameObject().getComponent<rc::NavMeshAgent>();
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) {
        return; // a patrol needs a point
    }
    // A sequenced patrol starts from the number it was configured with.
    if (!sequenced) {
        number = world().random().range(0, count);
    }
    headFor();
}

void Patrolligpoints::headFor() {
    if (!agent_ || number < 0 || number >= static_cast<int>(waypoints.size())) {
        return;
    }
    if (rc::GameObject* point = waypoints[static_cast<std::size_t>(number)].get()) {
        agent_->setDestination(point->transform().position());
    }
    agent_->speed = speed;
}

void Patrolligpoints::onFrame() {
    if (Stop) {
        if (agent_) {
            agent_->setStopped(true);
        }
        return;
    }
    const int count = static_cast<int>(waypoints.size());
    if (count == 0 || number < 0 || number >= count) {
        return;
    }
    rc::GameObject* point = waypoints[static_cast<std::size_t>(number)].get();
    // The distance must be below StoppingDistance: with 2, a distance of 1.9 counts as reached.
    // With 0 no point is ever reached.
    if (!point || rc::distance(transform().position(), point->transform().position()) >=
                      static_cast<float>(StoppingDistance)) {
        return;
    }
    if (sequenced) {
        // With three points, arriving at index 2 halts the agent and sets number back to 0.
        if (number == count - 1) {
            if (agent_) {
                agent_->setStopped(true);
            }
            for (rc::ObjectRotator* rotator :
                 gameObject().getComponentsInChildren<rc::ObjectRotator>(true)) {
                rotator->setEnabled(false);
            }
            number = 0;
        } else {
            ++number;
        }
    } else {
        // The draw may return the current point; if the object is still close on the next frame,
        // it draws again.
        number = world().random().range(0, count);
    }
    headFor();
}
