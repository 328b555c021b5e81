/*
 * Extends the standard missile's ending so that the payload is released along with the explosion.
 */
#include "game/missiles/SpawnMissile.h"

#include "platform/core/World.h"

namespace Missiles {

void SpawnMissile::MissileContact() {
    activate = true;
    if (explosionPrefab) {
        world().instantiate(explosionPrefab, transform().position(), transform().rotation());
    }
    // Spawn reads this object's position, so it runs before the destroy call.
    Spawn();
    world().destroy(gameObject());
}

void SpawnMissile::Spawn() {
    m_Position = transform().position();
    activate = true;
    const rc::Quat q = rc::Quat::euler(rotation);
    for (const rc::TemplateRef& t : spawn) {
        if (t) {
            world().instantiate(t, m_Position, q);
        }
    }
}

} // namespace Missiles
