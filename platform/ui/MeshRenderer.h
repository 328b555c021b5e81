#pragma once
// How a scene object looks in the window: one simple shape in one colour, so robots, vehicles,
// enemies, civilians and props are told apart at a glance. Headless nothing reads it.
//
// The shape is centred on the object's position plus offset (object space), sized by size in
// object units and then by the object's scale: Box is size x, y, z; Sphere has diameter size.x;
// Capsule and Cylinder stand along +Y, size.x across and size.y tall; Plane lies flat (x, z).
// A disabled renderer (or an inactive object) draws nothing.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Color.h"

#include <array>

namespace rc {

class Registry;

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

template <> struct EnumNames<MeshShape> {
    static constexpr std::array<const char*, 5> names{"Box", "Sphere", "Capsule", "Cylinder",
                                                      "Plane"};
};

class MeshRenderer : public Behaviour {
public:
    MeshShape shape = MeshShape::Box;
    Color color{0.7f, 0.7f, 0.7f, 1};
    Vec3 size = Vec3::one();
    Vec3 offset = Vec3::zero();
    bool castShadows = true;
};

// Registers MeshRenderer with its fields (shape, color, size, offset, castShadows) and
// ModelReference (model, tint, offset, rotation, attachTo, castShadows).
void registerRenderComponents(Registry& registry);

} // namespace rc
