#pragma once
// Spins its object about its own axes: rate degrees per second per axis, scaled by the frame
// time. Disabling the component stops the spin.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rc {

class ObjectRotator : public Behaviour {
public:
    Vec3 rate{0, 90, 0}; // degrees per second about the object's own X, Y, Z

    void onFrame() override;
};

} // namespace rc
