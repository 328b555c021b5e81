/*
 * A one-shot timer, armed at creation, calls DestroyObject, which destroys the owning object.
 */
#include "game/missiles/DestroyByTime.h"

#include "platform/core/World.h"

namespace Missiles {

void DestroyByTime::onCreate() {
    invoke([this] { DestroyObject(); }, time);
}

void DestroyByTime::DestroyObject() {
    world().destroy(gameObject());
}

} // namespace Missiles
