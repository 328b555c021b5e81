/*
 * Fires one robot shot per press once the inherited cooldown has run out. The frame step finds the
 * muzzle and counts the cooldown down; Shoot tests both and restarts the count.
 */
#include "game/player/RobotShoot_Handling.h"

#include "game/player/PlayerHelpers.h"
#include "game/state/vGameController.h"

void RobotShoot_Handling::onStart() {
    shootDelay = kCooldown;
}

void RobotShoot_Handling::onFrame() {
    player::findWhileEmpty(world(), shoot_1, "RoboShoot1");
    runDownCooldown();
}

void RobotShoot_Handling::Shoot() {
    // A press without a muzzle or template ends here and leaves the cooldown untouched.
    if (!ready() || !shoot_1 || !particle_Prefab_1) {
        return;
    }
    player::spawn(world(), particle_Prefab_1, shoot_1->transform().position(), rc::Quat::identity(),
                  kShotLife);
    if (shoot_sound) {
        shoot_sound->play();
    }
    if (vGameController* gc = vGameController::instance.get()) {
        player::playState(player::animatorOf(gc->Current_Player.get()), "Hit Small Front");
    }
    shootDelay = kCooldown;
}
