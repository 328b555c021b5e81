#include "game/player/shoot_handling.h"

#include "game/player/PlayerHelpers.h"

void shoot_handling::onStart() {
    shootDelay = kCooldown;
}

void shoot_handling::onFrame() {
    player::findWhileEmpty(world(), shoot_1, "Shoot1");
    player::findWhileEmpty(world(), shoot_2, "Shoot2");
    runDownCooldown();
}

void shoot_handling::Shoot() {
    if (!ready()) {
        return;
    }
    bool fired = false;
    for (const rc::ObjectRef* muzzle : {&shoot_1, &shoot_2}) {
        rc::GameObject* m = muzzle->get();
        if (!m || !particle_Prefab_1) {
            continue;
        }
        player::spawn(world(), particle_Prefab_1, m->transform().position(), rc::Quat::identity(),
                      kShotLife);
        if (shoot_sound) {
            shoot_sound->play();
        }
        fired = true;
    }
    if (fired) {
        shootDelay = kCooldown;
    }
}
