#pragma once
// The welcome panel in front of the spawn and missile buttons.

#include "platform/core/World.h"

namespace Missiles {

class Wellcome : public rc::Behaviour {
public:
    rc::ObjectRef SpawnButtons, MissileButtons, panel;

    void onStart() override;
    void StartButton();
};

} // namespace Missiles
