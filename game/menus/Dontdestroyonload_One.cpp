#include "game/menus/Dontdestroyonload_One.h"

namespace menus {

void PersistentObject::onCreate() {
    // The scene's objects are indexed before any onCreate runs, so an earlier survivor and
    // this object are both counted.
    if (world().findAllWithTag(tag()).size() > 1) {
        world().destroy(gameObject());
    }
}

void PersistentObject::keepAcrossLoads() {
    world().markSurvivesLoads(gameObject());
}

} // namespace menus
