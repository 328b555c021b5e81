#pragma once
// A camera rig that follows a target from behind and above, every late frame (after the
// target moved). It moves with the target at once, and eases its offset from the target
// towards distance metres behind the target's heading and height metres above it at
// followSpeed (1/s, exponential), so a fast vehicle is not left behind while a turn or a new
// target swings the camera round smoothly. A rig shown again swings round from where it was
// put (the game moves it to the camera it takes over from) as for a new target. It looks at the
// target raised by lookHeight. Without a target it stays where it is, or, when followTag is set,
// follows the active object carrying that tag (looked up again while there is none: the robot in
// play is chosen at run time).
//
// FlightCamera (the UFO's), BikeCamera and CarCamera are the vehicles' rigs.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

#include <string>

namespace rc {

class FollowCamera : public Behaviour {
public:
    Ref<GameObject> target;
    std::string followTag;
    float distance = 6;
    float height = 2.5f;
    float lookHeight = 1;
    float followSpeed = 5;

    void onEnable() override;
    void onLateFrame() override;

protected:
    // The camera position wanted this frame; the line-of-sight check moves it closer.
    virtual Vec3 adjust(Vec3 /*lookPoint*/, Vec3 desired) { return desired; }

private:
    Vec3 heading_ = Vec3::forward();
    Vec3 offset_; // camera position - target position, eased
    Ref<GameObject> followed_;
};

} // namespace rc
