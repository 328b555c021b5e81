/*
 * Each frame picks the nearest tagged object, turns towards it by a limited step and, once aimed
 * and reloaded, hands it to fireAt. Aiming works on the horizontal plane only, while the shell's
 * direction also takes in height.
 */
#include "game/missiles/TurretAim.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace Missiles {

void TurretAim::onStart() {
    nextShot_ = world().time() + reload;
}

void TurretAim::onFrame() {
    const rc::Vec3 here = transform().position();
    const rc::GameObject* nearest = nullptr;
    // Squared distances are compared, so a range of 60 starts best at 3600. An object 36 by 48
    // away gives exactly 3600 and still counts.
    float best = range * range;
    for (const rc::GameObject* o : world().findAllWithTag(targetTag)) {
        rc::Vec3 to = o->transform().position() - here;
        float d = to.x * to.x + to.z * to.z;
        if (d <= best) {
            best = d;
            nearest = o;
        }
    }
    // A target straight above or below leaves no horizontal direction to turn to.
    if (!nearest || best < 1e-6f) {
        return;
    }
    rc::Vec3 to = nearest->transform().position() - here;
    rc::Quat facing = rc::Quat::lookRotation({to.x, 0, to.z});
    transform().setRotation(
        rc::rotateTowards(transform().rotation(), facing, turnSpeed * world().deltaTime()));
    if (shell && world().time() + rc::kTimeTolerance >= nextShot_ &&
        rc::angle(transform().rotation(), facing) <= aimedWithin) {
        fireAt(*nearest);
    }
}

void TurretAim::fireAt(const rc::GameObject& target) {
    // The wait runs from the actual shot, so a late shot moves the next one back too.
    nextShot_ = world().time() + reload;
    const rc::GameObject& from = muzzle ? *muzzle : gameObject();
    const rc::Vec3 at = from.transform().position();
    const rc::Vec3 to = target.transform().position() - at;
    // With the target at the muzzle there is no direction, so the muzzle's own rotation is used.
    const rc::Quat aim =
        to.sqrMagnitude() > 1e-6f ? rc::Quat::lookRotation(to) : from.transform().rotation();
    world().instantiate(shell, at, aim);
    if (flash) {
        world().instantiate(flash, at, aim);
    }
    if (auto* recoil = gameObject().getComponent<rc::Animator>();
        recoil && recoil->hasState(fireState)) {
        recoil->play(fireState);
    }
}

} // namespace Missiles
