/*
 * Turns finger positions, or values set by a script, into a deflection. Both paths end in
 * setValue, which stores it and passes it to the input axes and the knob.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {
float clampAxis(float v) {
    // NaN is caught first because std::clamp would let it through.
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}
} // namespace

void Joystick::setValue(Vec2 v) {
    value_ = v;
    if (!horizontalAxis.empty() || !verticalAxis.empty()) {
        if (InputSystem* input = world().system<InputSystem>()) {
            if (!horizontalAxis.empty()) {
                input->setStickAxis(horizontalAxis, this, v.x);
            }
            if (!verticalAxis.empty()) {
                input->setStickAxis(verticalAxis, this, v.y);
            }
        }
    }
    if (RectLayout* knob = handle.get()) {
        // Pixels back to canvas units: a 100 px radius at 2 px per unit moves the knob up to 50
        // units.
        float r = radiusPx_ / pixelsPerUnit_;
        knob->offset = {v.x * r, -v.y * r}; // layout +y is down
    }
}

void Joystick::setDeflection(float x, float y) {
    setValue({clampAxis(x), clampAxis(y)});
}

void Joystick::beginDrag(int fingerId, Vec2 centrePx, float radiusPx, float pixelsPerUnit,
                         Vec2 at) {
    finger_ = fingerId;
    centre_ = centrePx;
    radiusPx_ = radiusPx > 0 ? radiusPx : 1;
    pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    drag(at);
}

void Joystick::drag(Vec2 at) {
    if (finger_ < 0) {
        return;
    }
    Vec2 d = (at - centre_) / radiusPx_;
    Vec2 v{d.x, -d.y}; // screen +y is down, the stick's +vertical is up
    float m = v.magnitude();
    // With radius 100, an offset of (200, 0) has length 2 and becomes (1, 0).
    if (m > 1) {
        v = v / m;
    } else if (m < deadZone) {
        v = {0, 0};
    }
    setValue(v);
}

void Joystick::endDrag() {
    finger_ = -1;
    // Goes through setValue so that the axes and the knob return to 0 too.
    setValue({0, 0});
}

} // namespace rc
