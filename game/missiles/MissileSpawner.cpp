#include "game/missiles/MissileSpawner.h"

#include "game/missiles/Ricochet.h"
#include "platform/core/World.h"

namespace Missiles {

void MissileSpawner::onStart() {
    invokeRepeating([this] { SpawnMisile(); }, 0, spawnTicTime);
}

void MissileSpawner::SpawnMisile() {
    rc::Vec3 axis;
    switch (way) {
    case AxisToRotate::AroundX:
        axis = rc::Vec3::right();
        break;
    case AxisToRotate::AroundY:
        axis = rc::Vec3::up();
        break;
    case AxisToRotate::AroundZ:
        axis = rc::Vec3::forward();
        break;
    default:
        break;
    }
    // The axis is scaled by frame time x rotationSpeed but the turn normalises it: a fixed
    // 10 degrees per tick in the sense of rotationSpeed's sign, none for 0.
    transform().rotate(axis * (world().deltaTime() * rotationSpeed), kTurnDegrees, rc::Space::Self);

    if (number < 1) {
        world().destroy(gameObject());
        return;
    }
    const rc::Vec3 at = transform().position();
    const rc::Quat q = transform().rotation();
    if (launchExplotion) {
        world().instantiate(launchExplotion, at, q);
    }
    newMissile = world().instantiate(missile, at, q);
    if (rc::GameObject* fired = newMissile.get()) {
        if (auto* ricochet = fired->getComponent<Ricochet>()) {
            ricochet->numberOfJump = ricochetNumber;
        }
    }
    number -= 1;
}

} // namespace Missiles
