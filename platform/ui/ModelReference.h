#pragma once
// The art an object shows in the window: a model by name, painted with a tint. The game never
// loads art; the renderer looks the name up among the model files and draws that model at the
// object, posed by the Animator on the same object. Headless nothing reads it.
//
// The model stands on the object's position plus offset, turned by rotation (Euler degrees),
// both in object space, and turns and scales with the object. With attachTo naming a part of
// the model of the object's nearest ancestor that shows one (a robot's "HandR"), it follows
// that part as the part moves instead, offset and turned in the part's frame: a weapon in a
// punching hand. tint colours the parts the model marks as paint (a car's body, a shared
// model's colour scheme) and leaves the rest as the model has them; its alpha fades the whole
// model. A disabled reference (or an inactive object) draws nothing.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Color.h"

#include <string>

namespace rc {

class ModelReference : public Behaviour {
public:
    std::string model;
    Color tint{1, 1, 1, 1};
    Vec3 offset = Vec3::zero();
    Vec3 rotation = Vec3::zero();
    std::string attachTo;
    bool castShadows = true;
};

} // namespace rc
