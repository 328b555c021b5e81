#pragma once
// Registers the physics components and their configured fields, so that scene and template
// files can carry them: Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider and ParticleSystem.

namespace rc {

class Registry;

void registerPhysicsComponents(Registry& registry);

} // namespace rc
