/*
 * Passes the request to quit on to the world.
 */
#include "platform/services/AppServices.h"

#include "platform/core/World.h"

namespace rc {

void AppServices::quit() {
    world_.quit();
}

} // namespace rc
