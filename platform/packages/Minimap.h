#pragma once
// The minimap: centred on the object tagged followTag ("follow_this"), it shows the markers
// whose targets lie within radius metres of that centre.
//
// The followed object is looked up again every late frame: the first active object carrying the
// tag (the form controller moves the tag between the robot and its vehicles). blips() is what
// the renderer draws: one entry per visible marker, in the order the markers were enabled,
// with its offset from the centre on the ground plane.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/packages/MinimapMarker.h"

#include <string>
#include <vector>

namespace rc {

struct MinimapBlip {
    Ref<MinimapMarker> marker;
    SpriteName icon;
    // Offset from the centre in metres: x to the east (map right), y to the north (map up),
    // turned with the followed object's heading when the map rotates.
    float x = 0, y = 0;
    // The offset divided by the radius: -1..1 inside the map's circle.
    float u = 0, v = 0;
};

class Minimap : public Behaviour {
public:
    std::string followTag = "follow_this";
    float radius = 100;
    bool rotateWithTarget = false;

    GameObject* followed() const { return followed_.get(); }
    // Heading of the followed object in degrees (0 north, 90 east); the map turns by it.
    float heading() const { return heading_; }
    const std::vector<MinimapBlip>& blips() const { return blips_; }

    void onLateFrame() override;

private:
    Ref<GameObject> followed_;
    float heading_ = 0;
    std::vector<MinimapBlip> blips_;
};

} // namespace rc
