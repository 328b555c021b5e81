/*
 * A frame timer leads to one timed shot: onStart sets isShoot, and Shoot clears it so that the
 * timer test fails from then on. Calling Shoot by name before the time is up therefore uses up the
 * timed shot.
 */
#include "game/world/PoliceShooting.h"

#include "platform/anim/Animator.h"

void PoliceShooting::onStart() {
    shootTimmer = 0;
    isShoot = true;
    if (auto* animator = gameObject().getComponent<rc::Animator>()) {
        animator->setBool("isCrouch", isCrouch);
        animator->setBool("isStand", isStand);
    }
    // A source that was set beforehand is kept.
    if (!shootSound_AS) {
        shootSound_AS = gameObject().getComponent<rc::AudioSource>();
    }
    world().log().info("Police");
}

void PoliceShooting::onFrame() {
    shootTimmer += world().deltaTime();
    if (shootTimmer >= kShootAfter && isShoot) {
        shootTimmer = 0;
        Shoot();
    }
}

void PoliceShooting::Shoot() {
    isShoot = false;
    // Without a shootPoint the officer's own transform serves as the muzzle.
    const rc::Transform& muzzle = shootPoint ? shootPoint->transform() : transform();
    rc::GameObject* shot = world().instantiate(bulletPrefab, muzzle.position(), muzzle.rotation());
    rc::GameObject* flash = world().instantiate(muzzalFlash, muzzle.position(), muzzle.rotation());
    if (shootSound_AS) {
        shootSound_AS->play();
    }
    if (shot) {
        // The removal is scheduled at creation, so no reference to the shot has to be kept.
        world().destroy(*shot, kShotLife);
    }
    if (flash) {
        world().destroy(*flash, kFlashLife);
    }
}
