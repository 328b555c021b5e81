#pragma once
// A drivable car's camera rig: follows the car set as its target and keeps its line of sight
// to it: when something stands between the car and the camera, the camera moves in front of it.

#include "platform/packages/FollowCamera.h"

namespace rc {

class CarCamera : public FollowCamera {
public:
    CarCamera() {
        distance = 7;
        height = 3;
    }
    // What blocks the view; the car's own colliders never do.
    LayerMask obstacleMask;
    float minDistance = 1;
    float wallMargin = 0.3f; // kept between the camera and what blocks the view

protected:
    Vec3 adjust(Vec3 lookPoint, Vec3 desired) override;
};

} // namespace rc
