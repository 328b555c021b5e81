#pragma once
// A melee weapon model in a character's hand. The melee manager reads its damage and reach
// while it is the right-hand weapon.

#include "platform/core/Component.h"

namespace rc {

class MeleeWeapon : public Component {
public:
    int damage = 20;
    float reach = 2.0f; // metres in front of the attacker
};

} // namespace rc
