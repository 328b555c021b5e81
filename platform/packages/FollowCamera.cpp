#include "platform/packages/FollowCamera.h"

#include "platform/core/World.h"

#include <cmath>

namespace rc {

void FollowCamera::onEnable() {
    followed_ = nullptr;
}

void FollowCamera::onLateFrame() {
    if (!target && !followTag.empty()) {
        target = world().findWithTag(followTag);
    }
    GameObject* t = target.get();
    if (!t) {
        return;
    }
    const Transform& tt = t->transform();
    Vec3 f = tt.forward();
    f.y = 0;
    // Looking straight up or down has no heading: keep the last one.
    if (f.sqrMagnitude() > 1e-6f) {
        heading_ = f.normalized();
    }
    if (followed_.get() != t) {
        // A new target: swing round from where the rig is now.
        followed_ = t;
        offset_ = transform().position() - tt.position();
    }
    const float k = 1.0f - std::exp(-followSpeed * world().deltaTime());
    offset_ = lerp(offset_, Vec3::up() * height - heading_ * distance, k);
    const Vec3 lookPoint = tt.position() + Vec3::up() * lookHeight;
    // The line-of-sight check moves the camera, not the eased offset: once the view clears
    // the camera is back at its distance at once.
    const Vec3 pos = adjust(lookPoint, tt.position() + offset_);
    transform().setPosition(pos);
    transform().setRotation(Quat::lookRotation(lookPoint - pos));
}

} // namespace rc
