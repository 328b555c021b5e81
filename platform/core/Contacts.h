#pragma once
// What the physics hands to the contact hooks. Collider lives in platform/physics.

#include "platform/core/Math.h"

namespace rc {

class Collider;
class GameObject;

struct Collision {
    GameObject* gameObject = nullptr; // the other object (the one carrying its rigid body, if any)
    Collider* collider = nullptr;     // the other collider
    Vec3 relativeVelocity;            // at first contact
    Vec3 point;                       // a contact point in world space
};

} // namespace rc
