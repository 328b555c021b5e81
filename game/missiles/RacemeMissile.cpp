/*
 * Counts a delay down each frame, then replaces the missile with a scattered cluster and ends it
 * through MissileContact.
 */
#include "game/missiles/RacemeMissile.h"

#include "platform/core/World.h"

namespace Missiles {

void RacemeMissile::onStart() {
    UseGravity(false);
    offSet = 0;
    currentSpeed = startSpeed;
}

void RacemeMissile::onFrame() {
    activateOthersTime -= world().deltaTime();
    // The timer goes on falling below 0 after the split, so activate is what keeps SpawnOthers
    // from running again.
    if (activateOthersTime <= 0 && !activate) {
        SpawnOthers();
    }
}

void RacemeMissile::SpawnOthers() {
    m_Position = transform().position();
    m_Rotation = transform().rotation();
    activate = true;
    if (missile) {
        rc::World& w = world();
        for (int n = 0; n < numberToSpaw; ++n) {
            const rc::Vec3 at = m_Position + w.random().insideUnitSphere() * kScatter;
            w.instantiate(missile, at, m_Rotation * w.random().rotationUniform());
        }
    }
    MissileContact();
}

} // namespace Missiles
