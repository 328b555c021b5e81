#pragma once
// Fires one projectile from its own pose each time "Fire1" goes down.

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace Missiles {

class SimpleLauncher : public rc::Behaviour {
public:
    rc::TemplateRef proyectile;

    void onFrame() override;
};

} // namespace Missiles
