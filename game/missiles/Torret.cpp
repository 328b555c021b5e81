/*
 * Reads the steering axis per frame, turns the turret in the physics step and launches missiles on
 * request. The four Shoot methods differ only in the launch points they pass to fire and in
 * whether a flash is shown.
 */
#include "game/missiles/Torret.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace Missiles {

void Torret::onFrame() {
    if (const rc::InputSystem* input = world().system<rc::InputSystem>()) {
        horizontal = input->getAxis("Horizontal");
    }
}

void Torret::onPhysicsStep() {
    rc::Transform& t = transform();
    // At full input and the default speed, a step of 0.02 s turns 60 * 0.02 = 1.2 degrees.
    t.rotate(rc::Vec3::up(), horizontal * world().deltaTime() * rotateSpeed, rc::Space::Self);
    // The limits compare the y components of the rotations, which for an upright turret
    // grow with the yaw.
    static const float maxY = rc::Quat::euler(0, kYawLimit, 0).y;
    static const float minY = rc::Quat::euler(0, -kYawLimit, 0).y;
    // For a pure yaw, y is the sine of half the angle: about 0.383 at 45 degrees and 0.375 at 44.
    // Springing back to 44 therefore leaves the turret just inside the limit, free to turn either
    // way.
    if (t.rotation().y >= maxY) {
        t.setRotation(rc::Quat::euler(0, kYawSpringBack, 0));
    }
    if (t.rotation().y <= minY) {
        t.setRotation(rc::Quat::euler(0, -kYawSpringBack, 0));
    }
}

void Torret::fire(const std::vector<rc::ObjectRef>& points, int slotM, bool flash) {
    // The cursor may come from a longer list: left at 3 by a list of four, it restarts at 0 for a
    // list of two. This check keeps the index below in bounds.
    if (static_cast<std::size_t>(i) >= points.size()) {
        i = 0;
    }
    if (points.empty()) {
        return;
    }
    rc::GameObject* point = points[static_cast<std::size_t>(i)].get();
    // An unknown slot or a missing launch point fires nothing and leaves the cursor.
    if (!point || slotM < 0 || static_cast<std::size_t>(slotM) >= missileType.size() ||
        !missileType[static_cast<std::size_t>(slotM)]) {
        return;
    }
    const rc::Vec3 at = point->transform().position();
    const rc::Quat q = point->transform().rotation();
    world().instantiate(missileType[static_cast<std::size_t>(slotM)], at, q);
    if (flash && explotionLaunchPrefab) {
        world().instantiate(explotionLaunchPrefab, at, q, &transform());
    }
    i += 1;
}

void Torret::ShootTorret(int slotM) {
    fire(launchPositionTorret, slotM, true);
}
void Torret::ShootSideTorret(int slotM) {
    fire(launchPositionSide, slotM, true);
}
void Torret::ShootSideTorretNormalBullet(int slotM) {
    fire(launchPositionSideNormal, slotM, true);
}
void Torret::ShootUpTorret(int slotM) {
    fire(launchPositionUp, slotM, false);
}

} // namespace Missiles
