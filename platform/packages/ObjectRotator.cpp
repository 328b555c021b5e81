/*
 * Multiplying by the frame time makes 90 degrees per second 1.5 degrees in a 1/60 s frame.
 */
#include "platform/packages/ObjectRotator.h"

#include "platform/core/World.h"

namespace rc {

void ObjectRotator::onFrame() {
    transform().rotate(rate * world().deltaTime(), Space::Self);
}

} // namespace rc
