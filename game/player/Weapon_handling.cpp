#include "game/player/Weapon_handling.h"

#include "game/player/PlayerHelpers.h"
#include "platform/physics/Collider.h"

rc::Ref<rc::MeleeWeapon>& Weapon_handling::weapon(int n) {
    std::array<rc::Ref<rc::MeleeWeapon>*, kKinds> all{&Weapon1, &Weapon2, &Weapon3, &Weapon4,
                                                      &Weapon5};
    return *all[static_cast<std::size_t>(n - 1)];
}

const rc::TemplateRef& Weapon_handling::pickupTemplate(int n) const {
    std::array<const rc::TemplateRef*, kKinds> all{&Instenatiate1, &Instenatiate2, &Instenatiate3,
                                                   &Instenatiate4, &Instenatiate5};
    return *all[static_cast<std::size_t>(n - 1)];
}

void Weapon_handling::showOnly(int n) {
    for (int k = 1; k <= kKinds; ++k) {
        if (rc::MeleeWeapon* w = weapon(k).get()) {
            w->gameObject().setActive(k == n);
        }
    }
}

bool Weapon_handling::isOwnPart(const rc::GameObject& o) const {
    return &o == &gameObject() || o.transform().isChildOf(transform());
}

void Weapon_handling::onStart() {
    showOnly(0);
}

void Weapon_handling::onFrame() {
    player::show(DropButton, holdWeapon);
}

void Weapon_handling::onTriggerEnter(rc::Collider& other) {
    rc::GameObject& o = other.gameObject();
    // The models in the robot's own hand are tagged "Weapon" too; they are not pickups.
    if (!o.compareTag("Weapon") || isOwnPart(o)) {
        return;
    }
    player::show(Pick, true);
    // The pickup's world position: it equals the local one for pickups placed at the root,
    // and puts a swapped-out weapon where a nested pickup really lay.
    WeaponPosition = o.transform().position();
    // A pickup without its number picks as nothing rather than as the previous kind.
    auto* number = o.getComponentInParent<Weapon_Number>();
    WeaponNumber = number ? number->Number : 0;
    DestroyWeapon = &o;
}

void Weapon_handling::onTriggerStay(rc::Collider& other) {
    if (other.compareTag("Weapon") && !isOwnPart(other.gameObject())) {
        player::show(Pick, true);
    }
}

void Weapon_handling::onTriggerExit(rc::Collider& /*other*/) {
    // Whatever leaves hides the button; a pickup still inside shows it again next step.
    player::show(Pick, false);
}

void Weapon_handling::pick() {
    int n = WeaponNumber;
    if (isKind(n)) {
        showOnly(n);
        if (auto* melee = gameObject().getComponent<rc::MeleeManager>()) {
            melee->rightWeapon = weapon(n);
        }
        if (holdWeapon && isKind(CurrentWeapon)) {
            world().instantiate(pickupTemplate(CurrentWeapon), WeaponPosition,
                                rc::Quat::identity());
        }
        holdWeapon = true;
        CurrentWeapon = n;
    }
    if (rc::GameObject* touched = DestroyWeapon.get()) {
        world().destroy(*touched);
    }
}

void Weapon_handling::Drop() {
    holdWeapon = false;
    showOnly(0);
    if (isKind(CurrentWeapon)) {
        world().instantiate(pickupTemplate(CurrentWeapon), transform().position(),
                            rc::Quat::identity());
    }
    CurrentWeapon = 0;
}
