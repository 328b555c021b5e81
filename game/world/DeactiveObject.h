#pragma once
// Hides its object a fixed time after each time it is shown.

#include "platform/core/World.h"

class DeactiveObject : public rc::Behaviour {
public:
    float time = 0; // seconds

    void onEnable() override;
    void Deactive();
};
