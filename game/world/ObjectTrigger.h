#pragma once
// One-shot triggers for the player's main object ("Player").
//
// ObjectTrigger swaps scene objects: destroys OffThing, activates OnThings, turns its box
// collider off and removes itself 2 s later. IsTriggerActive activates TriggerEnemy and
// turns its collider off.

#include "platform/core/World.h"

class ObjectTrigger : public rc::Behaviour {
public:
    rc::ObjectRef OffThing; // optional
    rc::ObjectRef OnThings; // optional

    static constexpr double kRemoveSeconds = 2;

    void onTriggerEnter(rc::Collider& other) override;
};

class IsTriggerActive : public rc::Behaviour {
public:
    rc::ObjectRef TriggerEnemy; // optional
    int OnEnemy = 0;            // kept for the scenes; unused
    rc::ObjectRef new_enemies;  // kept for the scenes; unused

    void onTriggerEnter(rc::Collider& other) override;

private:
    bool check = false; // kept for the scenes; unused
};
