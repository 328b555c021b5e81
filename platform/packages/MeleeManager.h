#pragma once
// A character's melee attacks. attack() hits every living enemy (EnemyAI) within reach in
// front of the character, inside attackAngle degrees either side of its forward, through the
// enemy's health setter. Damage and reach come from the right-hand weapon while its model is
// shown, from the fist otherwise. Attacks closer together than attackCooldown do nothing. A
// blow that lands on an enemy plays blowSound, when there is one.
//
// A blow also swings the weapon: the colliders of the weapon in hand take part in the physics
// only for strikeSeconds from each attack and rest between blows (from the start on), so every
// blow touches afresh whatever the weapon reaches, and what counts "Weapon" contacts (a car
// beaten to scrap) counts one per blow.

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/packages/MeleeWeapon.h"

#include <string>

namespace rc {

class MeleeManager : public Behaviour {
public:
    Ref<MeleeWeapon> rightWeapon; // set by the game when the robot takes a weapon
    int fistDamage = 10;
    float fistReach = 1.5f;
    float attackCooldown = 0.5f;
    float attackAngle = 60;
    float strikeSeconds = 0.25f;
    std::string attackState = "Attack"; // played on the character's Animator if it has it
    Ref<AudioSource> blowSound;

    void onStart() override;
    void attack();
    // Enemies hit by the last attack (0 when it was refused by the cooldown).
    int lastHitCount() const { return lastHits_; }
    bool isCoolingDown() const;
    int currentDamage() const;
    float currentReach() const;

private:
    MeleeWeapon* activeWeapon() const;
    static void setStriking(const MeleeWeapon& weapon, bool striking);

    double nextAttack_ = -1e9;
    double strikeEnd_ = -1e9;
    int lastHits_ = 0;
};

} // namespace rc
