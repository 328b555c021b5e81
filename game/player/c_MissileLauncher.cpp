/*
 * Fires missiles from two tagged points in turn, which onFrame refreshes; ShootTorret moves the
 * turn on only after a shot.
 */
#include "game/player/c_MissileLauncher.h"

namespace {
const char* const kLaunchTags[] = {"Shoot1", "Shoot2"};
}

void c_MissileLauncher::onFrame() {
    for (std::size_t k = 0; k < 2 && k < launch_Pos.size(); ++k) {
        if (rc::GameObject* point = world().findWithTag(kLaunchTags[k])) {
            launch_Pos[k] = point;
        }
    }
}

void c_MissileLauncher::ShootTorret(int slotM) {
    // With two points the index runs 0, 1, 2, and the 2 becomes 0 here. As this happens on entry,
    // nextLaunchPoint() returns 2 right after a shot from the second point.
    if (i >= static_cast<int>(launch_Pos.size())) {
        i = 0;
    }
    if (launch_Pos.empty()) {
        return;
    }
    rc::GameObject* point = launch_Pos[static_cast<std::size_t>(i)].get();
    if (!point || slotM < 0 || slotM >= static_cast<int>(missileType.size())) {
        return;
    }
    rc::Vec3 position = point->transform().position();
    rc::Quat rotation = point->transform().rotation();
    world().instantiate(missileType[static_cast<std::size_t>(slotM)], position, rotation);
    if (muzzel_Prefb) {
        world().instantiate(muzzel_Prefb, position, rotation, &transform());
    }
    ++i;
}
