/*
 * Shows the panel alone at the start; StartButton swaps it for both button groups, and nothing
 * here swaps them back.
 */
#include "game/menus/Wellcome.h"

#include "game/menus/MenuObjects.h"

namespace Missiles {

void Wellcome::onStart() {
    menus::setActive(panel, true);
    menus::setActive(SpawnButtons, false);
    menus::setActive(MissileButtons, false);
}

void Wellcome::StartButton() {
    menus::setActive(SpawnButtons, true);
    menus::setActive(MissileButtons, true);
    menus::setActive(panel, false);
}

} // namespace Missiles
