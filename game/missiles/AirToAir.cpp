/*
 * Each physics step ages the missile and picks a target, then flight time decides between the drop
 * and the accelerating pursuit.
 */
#include "game/missiles/AirToAir.h"

#include "platform/core/World.h"

namespace Missiles {

void AirToAir::onStart() {
    currentSpeed = startSpeed;
    UseGravity(false);
}

void AirToAir::onPhysicsStep() {
    EndLifeByTime();
    selectTarget();
    // EndLifeByTime has already advanced time, so activateMissile = 0 arms on the first step.
    if (time > activateMissile) {
        offSet = kArmedJitter;
        PersuitTarget3D();
        Accelerate(kArmedAcceleration);
    } else {
        transform().translate(rc::Vec3::down() * (fallSpeed * world().deltaTime()),
                              rc::Space::Self);
    }
}

} // namespace Missiles
