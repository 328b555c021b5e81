#include "game/missiles/JavelinMissile.h"

#include "platform/core/World.h"

namespace Missiles {

void JavelinMissile::onStart() {
    UseGravity(false);
    timeToSetTarget = 0;
    offSet = 0;
    currentSpeed = startSpeed;
}

void JavelinMissile::onPhysicsStep() {
    EndLifeByTime();
    if (currentSpeed < 0) {
        // The stall, once: the only time this kind picks a target.
        selectTarget();
        turnSpeed = kFallTurnSpeed;
        currentSpeed = 0;
        UseGravity(true);
        addTarget = true;
    } else if (addTarget) {
        temporalTime += world().deltaTime();
    } else {
        // Only slows while below MaxSpeed: a javelin launched at MaxSpeed never stalls.
        Accelerate(kCoastDeceleration);
    }
    if (temporalTime > timeInactive) {
        UseGravity(false);
        // Freezing and releasing the body in the same step is meant: the order is kept.
        if (temporalTime > timeInactive + 1.5f) {
            RemoveForces(true);
        }
        if (temporalTime > timeInactive + 1.6f) {
            RemoveForces(false);
        }
        turnSpeed = kDiveTurnSpeed;
        Accelerate(kDiveAcceleration);
    }
    PersuitTarget3D();
}

} // namespace Missiles
