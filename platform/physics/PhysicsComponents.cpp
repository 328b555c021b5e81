// GCC 12 warns falsely (-Wrestrict) at -O2 on the "literal" + std::string that the array
// fields' setters build; the pragma must come before <string> is first seen.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "platform/physics/PhysicsComponents.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"

namespace rc {

namespace {

template <class T> TypeBuilder<T> colliderType(Registry& registry, const char* name) {
    return std::move(registry.add<T>(name)
                         .field("isTrigger", &Collider::isTrigger)
                         .field("center", &Collider::center)
                         .field("navArea", &Collider::navArea));
}

} // namespace

void registerPhysicsComponents(Registry& registry) {
    Rigidbody::registerType(registry);
    colliderType<BoxCollider>(registry, "BoxCollider").field("size", &BoxCollider::size);
    colliderType<SphereCollider>(registry, "SphereCollider")
        .field("radius", &SphereCollider::radius);
    colliderType<CapsuleCollider>(registry, "CapsuleCollider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    colliderType<MeshCollider>(registry, "MeshCollider")
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles);
    ParticleSystem::registerType(registry);
}

} // namespace rc
