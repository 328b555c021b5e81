/*
 * Both contact handlers lead into burst, which places the effect and removes the shot.
 */
#include "game/missiles/ImpactBurst.h"

#include "platform/core/World.h"

namespace Missiles {

void ImpactBurst::onTriggerEnter(rc::Collider&) {
    burst();
}

void ImpactBurst::onCollision(const rc::Collision&) {
    burst();
}

void ImpactBurst::burst() {
    if (burst_) {
        return;
    }
    // Set before the removal, since further contacts can still arrive in the same step.
    burst_ = true;
    if (impactPrefab) {
        world().instantiate(impactPrefab, transform().position(), transform().rotation());
    }
    world().destroy(gameObject());
}

} // namespace Missiles
