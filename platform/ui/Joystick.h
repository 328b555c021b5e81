#pragma once
// An on-screen joystick: horizontal and vertical deflection, each -1..1, +horizontal right,
// +vertical up. A finger that goes down on it drives it, wherever the finger then moves, until
// lifted; the deflection is the finger's offset from the joystick's centre over the radius,
// cut to length 1 past the rim (direction kept), and 0 inside the dead zone. Release, disabling
// or deactivating it returns it to 0. Scripts set it directly with setDeflection.
//
// A stick may also feed the standard input axes (horizontalAxis, verticalAxis: "Horizontal",
// "Vertical"), as the vehicles read them: its deflection is that axis's on-screen share.
//
// Catching the press is the job of an Image on the same object (or under it): disabling that
// image makes the joystick unusable, which is how the game takes the controls away.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/Vec2.h"
#include "platform/ui/RectLayout.h"

#include <string>

namespace rc {

class Joystick : public Behaviour {
public:
    // Canvas units; 0: half the smaller side of the joystick's rect.
    float radius = 0;
    // Fraction of the radius under which the stick reads 0.
    float deadZone = 0.1f;
    // Optional knob, moved to follow the deflection (its offset is set).
    Ref<RectLayout> handle;
    // Standard input axes the deflection feeds; empty: none.
    std::string horizontalAxis;
    std::string verticalAxis;

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 deflection() const { return value_; }
    // Each axis clamped to -1..1; held until changed or a finger lets go.
    void setDeflection(float x, float y);
    bool isDragged() const { return finger_ >= 0; }
    int finger() const { return finger_; }

    // The UI router's side: a finger went down at the joystick whose centre and radius on
    // screen are given (pixels), with pixelsPerUnit canvas scale for the knob.
    void beginDrag(int fingerId, Vec2 centrePx, float radiusPx, float pixelsPerUnit, Vec2 at);
    void drag(Vec2 at);
    void endDrag();

    void onDisable() override { endDrag(); }

private:
    void setValue(Vec2 v);

    Vec2 value_;
    int finger_ = -1;
    Vec2 centre_;
    float radiusPx_ = 1;
    float pixelsPerUnit_ = 1;
};

} // namespace rc
