/*
 * Each step ages the missile and picks a target, then a line cast downward chooses between
 * accelerating level pursuit and level pursuit with an added descent.
 */
#include "game/missiles/LowFlyMissile.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace Missiles {

void LowFlyMissile::onStart() {
    currentSpeed = startSpeed;
    UseGravity(false);
    offSet = 0;
}

bool LowFlyMissile::groundInReach() const {
    rc::PhysicsWorld* physics = world().system<rc::PhysicsWorld>();
    if (!physics || whatIsGround.bits == 0) {
        return false;
    }
    const rc::Vec3 from = transform().position();
    rc::RaycastHit hit;
    return physics->linecast(from, from + rc::Vec3::down() * distanceToGround, whatIsGround, hit);
}

void LowFlyMissile::onPhysicsStep() {
    EndLifeByTime();
    selectTarget();
    if (groundInReach()) {
        // Runs before the move, so the new speed already counts in this step.
        Accelerate(accelerationSpeed);
        PersuitTargetZX();
    } else {
        // Speed is held here; a fallSpeed of 10 sinks 0.2 units per 0.02 s step.
        PersuitTargetZX();
        transform().translate(rc::Vec3::down() * (fallSpeed * world().deltaTime()),
                              rc::Space::Self);
    }
}

} // namespace Missiles
