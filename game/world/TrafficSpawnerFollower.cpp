/*
 * Registers itself as the shared Instance and copies the target's position, not its rotation, in
 * the late frame.
 */
#include "game/world/TrafficSpawnerFollower.h"

void TrafficSpawnerFollower::onStart() {
    Instance = this;
    target = world().findWithTag("Player");
}

void TrafficSpawnerFollower::onLateFrame() {
    if (target) {
        transform().setPosition(target->transform().position());
    }
}
