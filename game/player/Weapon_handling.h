#pragma once
// Melee weapon pick-up and drop. Weapon pickups ("Weapon"-tagged, with a Weapon_Number) lie
// about the city; touching one shows the pick button, picking puts that kind in the robot's
// right hand (the held one, if any, is put down where the new one lay) and dropping puts the
// held weapon down at the robot. The melee manager beside this component does the fighting.

#include "platform/core/World.h"
#include "platform/packages/MeleeManager.h"
#include "platform/packages/MeleeWeapon.h"

#include <array>

// On every weapon pickup: its kind, 1 to 5.
class Weapon_Number : public rc::Component {
public:
    int Number = 0;
};

class Weapon_handling : public rc::Behaviour {
public:
    rc::Ref<rc::MeleeWeapon> Weapon1, Weapon2, Weapon3, Weapon4, Weapon5; // the models in the hand
    bool holdWeapon = false;
    int WeaponNumber = 0;     // kind of the last pickup touched
    rc::ObjectRef DropButton; // shown exactly while holdWeapon
    rc::Vec3 WeaponPosition;  // where the last pickup touched lay
    rc::ObjectRef Pick;
    int CurrentWeapon = 0; // kind held, 0 when none
    rc::TemplateRef Instenatiate1, Instenatiate2, Instenatiate3, Instenatiate4, Instenatiate5;
    rc::ObjectRef DestroyWeapon; // the last pickup touched

    static constexpr int kKinds = 5;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

    void pick();
    void Drop();

    // The model and the pickup template of kind n (1 to 5).
    rc::Ref<rc::MeleeWeapon>& weapon(int n);
    const rc::TemplateRef& pickupTemplate(int n) const;

private:
    static bool isKind(int n) { return n >= 1 && n <= kKinds; }
    bool isOwnPart(const rc::GameObject& o) const;
    void showOnly(int n); // 0: none
};
