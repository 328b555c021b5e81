#pragma once
// The UFO form's camera rig: follows the craft set as its target, from farther back.

#include "platform/packages/FollowCamera.h"

namespace rc {

class FlightCamera : public FollowCamera {
public:
    FlightCamera() {
        distance = 10;
        height = 4;
    }
};

} // namespace rc
