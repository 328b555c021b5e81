#pragma once
// A perspective camera: vertical field of view in degrees, near and far planes. It looks along
// its object's +Z with +X to the right of the view and +Y up (the world's left-handed frame,
// as the renderer draws it). The main camera is the first active, enabled camera on an
// object tagged "MainCamera".

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Vec2.h"

namespace rc {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    static Camera* main(const World& world);

    // The ray from the camera through a screen pixel (top-left origin, +y down), starting on
    // the near plane. The one-argument form uses the UISystem's screen size (1280 x 720
    // without one).
    Ray screenPointToRay(Vec2 screenPx, Vec2 screenSize) const;
    Ray screenPointToRay(Vec2 screenPx) const;
    // The other way: where a world point shows on the screen (pixels, top-left origin, +y
    // down) and, as z, how far ahead of the camera it lies along the view (negative behind).
    // The point is on screen when z is at least the near plane and x, y lie within the size.
    Vec3 worldToScreenPoint(Vec3 point, Vec2 screenSize) const;
};

} // namespace rc
