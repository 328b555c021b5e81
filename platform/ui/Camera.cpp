/*
 * Converts between screen pixels and world space for a perspective camera, and finds the main one.
 * Both directions use the same half-angle tangent and aspect ratio, so a change to one must be
 * made in the other.
 */
#include "platform/ui/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

#include <cmath>

namespace rc {

Camera* Camera::main(const World& world) {
    for (GameObject* o : world.findAllWithTag("MainCamera")) {
        for (Camera* c : o->getComponents<Camera>()) {
            if (c->isActiveAndEnabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

Ray Camera::screenPointToRay(Vec2 px, Vec2 screen) const {
    float w = screen.x > 0 ? screen.x : 1280.0f;
    float h = screen.y > 0 ? screen.y : 720.0f;
    // On 1280 x 720, pixel (640, 360) gives (0, 0) and the top right corner (1280, 0) gives (1,
    // 1).
    float ndcX = 2 * px.x / w - 1;
    float ndcY = 1 - 2 * px.y / h;
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    Vec3 local{ndcX * tanHalf * (w / h), ndcY * tanHalf, 1}; // on the plane z = 1
    const Transform& t = transform();
    Quat q = t.rotation();
    // Scaled before normalising: local has z = 1, so local * nearClipPlane lies exactly on the
    // near plane.
    return {t.position() + q * (local * nearClipPlane), (q * local).normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 point, Vec2 screen) const {
    float w = screen.x > 0 ? screen.x : 1280.0f;
    float h = screen.y > 0 ? screen.y : 720.0f;
    const Transform& t = transform();
    const Vec3 local = t.rotation().inverse() * (point - t.position());
    // A point level with the camera has no projection; the centre stands in for a division by
    // zero.
    if (std::abs(local.z) < 1e-6f) {
        return {w / 2, h / 2, local.z};
    }
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    float ndcX = local.x / (local.z * tanHalf * (w / h));
    float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1) * w / 2, (1 - ndcY) * h / 2, local.z};
}

Ray Camera::screenPointToRay(Vec2 px) const {
    const UISystem* ui = world().system<UISystem>();
    return screenPointToRay(px, ui ? ui->screenSize() : Vec2{1280, 720});
}

} // namespace rc
