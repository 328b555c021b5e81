#include "platform/packages/Minimap.h"

#include "platform/core/World.h"
#include "platform/packages/ComponentIndex.h"

#include <cmath>

namespace rc {

void Minimap::onLateFrame() {
    // Looked up every frame, not kept: the tag moves between the robot and its vehicles, and
    // whichever active object carries it first is the one to follow (an index lookup).
    followed_ = world().findWithTag(followTag);
    GameObject* centre = followed_.get();
    blips_.clear();
    if (!centre) {
        return;
    }
    const Vec3 origin = centre->transform().position();
    const Vec3 fwd = centre->transform().forward();
    heading_ = std::atan2(fwd.x, fwd.z) * kRadToDeg;
    const float turn = rotateWithTarget ? -heading_ * kDegToRad : 0.0f;
    const float c = std::cos(turn), s = std::sin(turn);

    // refresh() may drop markers from the index: walk a copy.
    const std::vector<MinimapMarker*> markers = ComponentIndex<MinimapMarker>::members(world());
    for (MinimapMarker* marker : markers) {
        if (!marker->refresh()) {
            continue;
        }
        GameObject* target = marker->target.get();
        if (!target->activeInHierarchy()) {
            continue;
        }
        const Vec3 d = target->transform().position() - origin;
        if (d.x * d.x + d.z * d.z > radius * radius) {
            continue;
        }
        MinimapBlip blip;
        blip.marker = marker;
        blip.icon = marker->icon;
        // Rotating the map by -heading puts the followed object's forward at map up.
        blip.x = d.x * c + d.z * s;
        blip.y = -d.x * s + d.z * c;
        blip.u = radius > 0 ? blip.x / radius : 0;
        blip.v = radius > 0 ? blip.y / radius : 0;
        blips_.push_back(std::move(blip));
    }
}

} // namespace rc
