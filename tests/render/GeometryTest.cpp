// The renderer's maths without a GL context: projections in the world's left-handed frame,
// and the generated shapes.

#include "render/Matrix.h"
#include "render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace rc {
namespace {

std::array<float, 3> ndc(const Mat4& m, Vec3 p) {
    auto c = m.transform4(p);
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

TEST(Matrix, CameraSeesItsForwardWithRightAndUpOnScreen) {
    // A camera at (0, 0, -5) turned 90 degrees to the right looks along +X.
    Mat4 vp = Mat4::perspective(60, 1, 1, 100) * Mat4::view({0, 0, -5}, Quat::euler(0, 90, 0));
    struct Case {
        Vec3 point;
        float x, y; // expected sign on screen
    } cases[] = {
        {{10, 0, -5}, 0, 0}, // straight ahead
        {{10, 0, -8}, 1, 0}, // -Z is to the right when facing +X (left-handed)
        {{10, 3, -5}, 0, 1}, // up is up
        {{10, -3, -2}, -1, -1},
    };
    for (const Case& c : cases) {
        auto p = ndc(vp, c.point);
        EXPECT_EQ(std::abs(p[0]) < 1e-4f ? 0.0f : std::copysign(1.0f, p[0]), c.x);
        EXPECT_EQ(std::abs(p[1]) < 1e-4f ? 0.0f : std::copysign(1.0f, p[1]), c.y);
        EXPECT_GT(p[2], -1);
        EXPECT_LT(p[2], 1);
    }
    Mat4 proj = Mat4::perspective(60, 1, 1, 100);
    EXPECT_NEAR(ndc(proj, {0, 0, 1})[2], -1, 1e-5f);
    EXPECT_NEAR(ndc(proj, {0, 0, 100})[2], 1, 1e-5f);
    EXPECT_LE(proj.transform4({0, 0, -3})[3], 0); // behind the eye
}

TEST(MeshCache, ShapesFitTheUnitBoxWithUnitNormals) {
    for (MeshShape s : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                        MeshShape::Plane}) {
        for (float capsuleHeight : {1.0f, 2.0f, 4.5f}) {
            MeshData d = buildMesh(s, capsuleHeight);
            ASSERT_FALSE(d.indices.empty());
            float top = -1, bottom = 1;
            for (std::size_t i = 0; i < d.vertices.size(); i += 6) {
                Vec3 p{d.vertices[i], d.vertices[i + 1], d.vertices[i + 2]};
                Vec3 n{d.vertices[i + 3], d.vertices[i + 4], d.vertices[i + 5]};
                EXPECT_LE(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 0.5f + 1e-4f);
                EXPECT_NEAR(n.magnitude(), 1, 1e-3f);
                top = std::max(top, p.y);
                bottom = std::min(bottom, p.y);
            }
            if (s != MeshShape::Plane) {
                EXPECT_NEAR(top - bottom, 1, 1e-3f) << static_cast<int>(s);
            }
            const auto count = d.vertices.size() / 6;
            EXPECT_TRUE(std::all_of(d.indices.begin(), d.indices.end(),
                                    [&](unsigned i) { return i < count; }));
        }
    }
}

} // namespace
} // namespace rc
