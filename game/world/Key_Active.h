#pragma once
// The key of a cage: touching it frees the captive robot and counts as a kill, once.

#include "platform/core/World.h"

class Key_Active : public rc::Behaviour {
public:
    rc::ObjectRef cage;        // optional: its animation controller is enabled
    rc::ObjectRef robotInCage; // optional: plays "UppercutRight"

    void onTriggerEnter(rc::Collider& other) override;

private:
    bool taken_ = false;
};
