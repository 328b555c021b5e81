#pragma once
// Keeps its object turned exactly like the main camera (popups and sprites read head-on).

#include "platform/core/Component.h"

namespace Missiles {

class FaceCamera : public rc::Behaviour {
public:
    // After every frame update, so the camera has moved for this frame.
    void onLateFrame() override;
};

} // namespace Missiles
