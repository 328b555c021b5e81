/*
 * Registers the two components that describe an object's look, binding each field to a string
 * name. Fields are not picked up by themselves: a new member needs its own line here, and the
 * strings are independent of the member names.
 */
#include "platform/ui/MeshRenderer.h"

#include "platform/core/Registry.h"
#include "platform/ui/ModelReference.h"

namespace rc {

void registerRenderComponents(Registry& registry) {
    registry.add<MeshRenderer>("MeshRenderer")
        .field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("size", &MeshRenderer::size)
        .field("offset", &MeshRenderer::offset)
        .field("castShadows", &MeshRenderer::castShadows);
    registry.add<ModelReference>("ModelReference")
        .field("model", &ModelReference::model)
        .field("tint", &ModelReference::tint)
        .field("offset", &ModelReference::offset)
        .field("rotation", &ModelReference::rotation)
        .field("attachTo", &ModelReference::attachTo)
        .field("castShadows", &ModelReference::castShadows);
}

} // namespace rc
