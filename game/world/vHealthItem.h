#pragma once
// Health pickups.
//
// vHealthItem heals by value (truncated to whole points) through the character package's
// health component: the toucher's own one when its tag is tagFilter, and the current
// player's when a "Player1" collider touches it. It stays in place when nobody it would heal
// is below full health; its sound plays on every matching contact.
//
// Recover_Health just disappears when the player touches it.

#include "platform/core/World.h"

#include <string>

class vHealthItem : public rc::Behaviour {
public:
    float value = 0;
    std::string tagFilter = "Player";

    void onTriggerEnter(rc::Collider& other) override;

private:
    void playSound();
};

class Recover_Health : public rc::Behaviour {
public:
    void onTriggerEnter(rc::Collider& other) override;
};
