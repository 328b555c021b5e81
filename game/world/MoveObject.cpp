/*
 * The index drawn at creation stays fixed, and onFrame moves the object by that vector times the
 * frame time.
 */
#include "game/world/MoveObject.h"

namespace TopDownShooter {

void MoveObject::onCreate() {
    _randomPosition = world().random().range(0, static_cast<int>(MovementDirection.size()));
    (void)_lastRandomPosition;
}

void MoveObject::onFrame() {
    // Also catches an empty list.
    if (_randomPosition < 0 || _randomPosition >= static_cast<int>(MovementDirection.size())) {
        return;
    }
    transform().translate(MovementDirection[static_cast<std::size_t>(_randomPosition)] *
                              world().deltaTime(),
                          rc::Space::Self);
}

} // namespace TopDownShooter
