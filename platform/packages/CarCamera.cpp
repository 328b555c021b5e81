/*
 * Shortens the camera's line of sight when a ray from the look point towards the wanted position
 * hits something outside the car's own hierarchy; otherwise returns the wanted position unchanged.
 */
#include "platform/packages/CarCamera.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace rc {

Vec3 CarCamera::adjust(Vec3 lookPoint, Vec3 desired) {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    GameObject* car = target.get();
    const Vec3 toCamera = desired - lookPoint;
    const float full = toCamera.magnitude();
    if (!physics || !car || full < 1e-4f) {
        return desired;
    }
    const Vec3 dir = toCamera / full;
    // The ray starts at the car: skip its own colliders by starting again past them.
    float start = 0;
    for (int attempt = 0; attempt < 4 && start < full; ++attempt) {
        RaycastHit hit;
        if (!physics->raycast(lookPoint + dir * start, dir, full - start, obstacleMask, hit)) {
            return desired;
        }
        const float at = start + hit.distance;
        if (!hit.collider->transform().isChildOf(car->transform())) {
            // With the defaults a wall 3 m out puts the camera at 2.7 m; one at 1.1 m gives 0.8,
            // which is raised to minDistance, 1.
            return lookPoint + dir * std::max(minDistance, at - wallMargin);
        }
        start = at + 0.05f;
    }
    return desired;
}

} // namespace rc
