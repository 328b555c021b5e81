/*
 * Fires from two tagged muzzles at once, with a cooldown between volleys that onFrame runs down
 * and Shoot sets again.
 */
#include "game/player/shoot_handling.h"

#include "game/player/PlayerHelpers.h"

void shoot_handling::onStart() {
    // Starting with a full cooldown refuses a press in the first 0.02 s.
    shootDelay = kCooldown;
}

void shoot_handling::onFrame() {
    player::findWhileEmpty(world(), shoot_1, "Shoot1");
    player::findWhileEmpty(world(), shoot_2, "Shoot2");
    runDownCooldown();
}

void shoot_handling::Shoot() {
    // A volley needs both muzzles: with one not found yet, the press fires nothing.
    if (!ready() || !shoot_1 || !shoot_2 || !particle_Prefab_1) {
        return;
    }
    for (const rc::ObjectRef* muzzle : {&shoot_1, &shoot_2}) {
        player::spawn(world(), particle_Prefab_1, (*muzzle)->transform().position(),
                      rc::Quat::identity(), kShotLife);
        if (shoot_sound) {
            shoot_sound->play();
        }
    }
    // Set only after a volley, so a refused press does not lengthen the wait.
    shootDelay = kCooldown;
}
