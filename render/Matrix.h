#pragma once
// 4 x 4 matrices for the renderer, column-major as OpenGL reads them. The world is
// left-handed (+X right, +Y up, +Z forward); view space keeps that frame, so the camera looks
// along +Z and the projections map view z in [near, far] to clip depth -1..1.

#include "platform/core/Math.h"

#include <array>

namespace rc {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    static Mat4 rotation(Quat q);
    // Perspective with a vertical field of view in degrees.
    static Mat4 perspective(float fovDeg, float aspect, float nearPlane, float farPlane);
    // Orthographic box centred on the view axis.
    static Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);
    // The view of an eye at position with the given world rotation (rigid inverse).
    static Mat4 view(Vec3 position, Quat rotation);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    // x, y, z, w of the product with (p, 1).
    std::array<float, 4> transform4(Vec3 p) const;
};

// True when a sphere touches the volume a view-projection matrix maps to clip space (a
// camera's view, the sun's shadow box).
bool sphereInFrustum(const Mat4& viewProj, Vec3 centre, float radius);

} // namespace rc
