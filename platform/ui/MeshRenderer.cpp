#include "platform/ui/MeshRenderer.h"

#include "platform/core/Registry.h"

namespace rc {

void registerRenderComponents(Registry& registry) {
    registry.add<MeshRenderer>("MeshRenderer")
        .field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("size", &MeshRenderer::size)
        .field("offset", &MeshRenderer::offset)
        .field("castShadows", &MeshRenderer::castShadows);
}

} // namespace rc
