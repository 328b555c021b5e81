/*
 * Shows one entry of Jet at the start, keeps looking for missing muzzles late in each frame, and
 * spawns the shots when tank_shooting is called.
 */
#include "game/player/CarOn.h"

#include "game/player/PlayerHelpers.h"
#include "game/state/PrefKeys.h"

void CarOn::onStart() {
    if (!Jet.empty()) {
        int i = game::readIndex(world(), keys::CurrentItemInPlay, 0, static_cast<int>(Jet.size()));
        // The index is not checked again here, so it has to lie within Jet.
        player::show(Jet[static_cast<std::size_t>(i)], true);
    }
}

void CarOn::onLateFrame() {
    player::findWhileEmpty(world(), shoot_1, "Shoot1");
    player::findWhileEmpty(world(), shoot_2, "Shoot2");
    player::findWhileEmpty(world(), shoot_3, "Shoot3");
    player::findWhileEmpty(world(), shoot_4, "Shoot4");
}

void CarOn::tank_shooting() {
    if (fire_sound) {
        fire_sound->play();
    }
    for (const rc::ObjectRef* muzzle : {&shoot_1, &shoot_2, &shoot_3, &shoot_4}) {
        // A muzzle not found is skipped and the others still fire.
        if (rc::GameObject* m = muzzle->get()) {
            player::spawn(world(), Shoot_prefab, m->transform().position(), rc::Quat::identity(),
                          kShotLife);
        }
    }
}
