#pragma once
// Removes its whole object a fixed time after creation (effects, explosions).

#include "platform/core/Component.h"

namespace Missiles {

class DestroyByTime : public rc::Behaviour {
public:
    float time = 1; // seconds

    void onCreate() override;
    void DestroyObject();
};

} // namespace Missiles
