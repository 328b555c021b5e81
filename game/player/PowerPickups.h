#pragma once
// The power pickups that reveal the power buttons during a mission, and the snow zone that
// swaps the robot's weapon for the snow-spray button while the robot stands in it.

#include "platform/core/World.h"

// A trigger pickup: the player ("Player" or "Player1") touching it shows its button, plays
// the sound found on the pickup or its ancestors and removes the pickup 0.2 s later. Once.
class PowerPickup : public rc::Behaviour {
public:
    static constexpr double kRemoveAfter = 0.2;

protected:
    void take(rc::Collider& other, const rc::ObjectRef& button);

private:
    bool taken_ = false;
};

class FireBallPower : public PowerPickup {
public:
    rc::ObjectRef FireBallButton;
    void onTriggerEnter(rc::Collider& other) override { take(other, FireBallButton); }
};

class FireFlamePower : public PowerPickup {
public:
    rc::ObjectRef Btn_FireAttack;
    void onTriggerEnter(rc::Collider& other) override { take(other, Btn_FireAttack); }
};

// A solid pickup: a collision with the "Player" shows the magic-spell button and
// deactivates the pickup.
class LightPower : public rc::Behaviour {
public:
    rc::ObjectRef MegicSpellButton;
    void onCollision(const rc::Collision& collision) override;
};

// While the "Player" stays in the zone the snow button replaces the weapon; leaving the
// zone always gives the weapon back.
class Snow_Power : public rc::Behaviour {
public:
    rc::ObjectRef Snow_Button;
    rc::ObjectRef Weapon;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;
};
