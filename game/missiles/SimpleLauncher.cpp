/*
 * Polls the input system every frame and launches on a press.
 */
#include "game/missiles/SimpleLauncher.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace Missiles {

void SimpleLauncher::onFrame() {
    const rc::InputSystem* input = world().system<rc::InputSystem>();
    // Without an input system in the world nothing fires.
    if (input && input->getButtonDown("Fire1")) {
        world().instantiate(proyectile, transform().position(), transform().rotation());
    }
}

} // namespace Missiles
