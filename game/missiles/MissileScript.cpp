/*
 * Prepares body, collider and speed at start, then chains the inherited building blocks in each
 * physics step.
 */
#include "game/missiles/MissileScript.h"

#include "platform/physics/Collider.h"

namespace Missiles {

void MissileScript::onStart() {
    UseGravity(useGravity);
    if (damageOnTrigger) {
        if (auto* collider = gameObject().getComponent<rc::Collider>()) {
            collider->isTrigger = true;
        }
    }
    offSet = missileStability;
    currentSpeed = startSpeed;
}

void MissileScript::onPhysicsStep() {
    // Runs before selectTarget, so it measures against the target held from the previous step.
    ExplodeByDistance(distanceToExplode);
    EndLifeByTime();
    selectTarget();
    PersuitTarget3D();
    Accelerate(accelerationSpeed);
}

} // namespace Missiles
