/*
 * Builds the renderer's transforms for column vectors, so in a product the right-hand matrix
 * applies first. The builders start from the identity and fill in the entries that differ;
 * sphereInFrustum reads the clip planes back out of a finished product.
 */
#include "render/Matrix.h"

#include <cmath>

namespace rc {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    // Columns are the rotated basis vectors.
    Mat4 r;
    const Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}

// Needs a nonzero aspect and different planes. With near 1 and far 3, row 2 is 2z - 3 and w is z:
// z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Mat4 Mat4::perspective(float fovDeg, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(fovDeg * kDegToRad * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

Mat4 Mat4::orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    Mat4 r;
    r.at(0, 0) = 1.0f / halfWidth;
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (farPlane - nearPlane);
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    // The eye is moved to the origin first and turned back after; the other order would rotate
    // about the world's origin.
    Mat4 r = Mat4::rotation(rotation.inverse());
    return r * translation(-position);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) {
                s += at(row, k) * o.at(k, col);
            }
            r.at(row, col) = s;
        }
    }
    return r;
}

std::array<float, 4> Mat4::transform4(Vec3 p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        out[static_cast<std::size_t>(row)] =
            at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    }
    return out;
}

// Drops w without dividing, so it suits affine matrices, not a perspective projection.
Vec3 Mat4::transformPoint(Vec3 p) const {
    auto v = transform4(p);
    return {v[0], v[1], v[2]};
}

bool sphereInFrustum(const Mat4& viewProj, Vec3 c, float r) {
    // The six planes are row 3 plus or minus rows 0, 1 and 2.
    for (int row = 0; row < 3; ++row) {
        for (float sign : {1.0f, -1.0f}) {
            float a = viewProj.at(3, 0) + sign * viewProj.at(row, 0);
            float b = viewProj.at(3, 1) + sign * viewProj.at(row, 1);
            float d = viewProj.at(3, 2) + sign * viewProj.at(row, 2);
            float w = viewProj.at(3, 3) + sign * viewProj.at(row, 3);
            float len = std::sqrt(a * a + b * b + d * d);
            // The planes are not unit length, so dividing by len gives a true distance to compare
            // with the radius. The test is cautious: a sphere just outside a corner can pass all
            // six planes.
            if (len > 0 && (a * c.x + b * c.y + d * c.z + w) / len < -r) {
                return false;
            }
        }
    }
    return true;
}

} // namespace rc
