#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

Vec3 absScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float maxComponent(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

// Appends a triangle of a convex shape centred on the origin, wound so that its normal
// points away from the centre; degenerate triangles (at the poles) are dropped.
void convexTriangle(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-12f) {
        return;
    }
    if (dot(n, a + b + c) < 0) {
        std::swap(b, c);
    }
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// A sphere of the given radius stretched by halfSegment along Y on either side (a capsule;
// 0 gives a sphere), as a coarse latitude-longitude polyhedron.
void appendRoundShape(std::vector<Vec3>& out, float radius, float halfSegment) {
    constexpr int kSegments = 12;
    constexpr int kRingsPerCap = 3;
    struct Ring {
        float y, r;
    };
    std::vector<Ring> rings;
    for (int i = 0; i <= kRingsPerCap; ++i) { // top cap, pole to equator
        float lat = 90.0f * kDegToRad * (1.0f - static_cast<float>(i) / kRingsPerCap);
        rings.push_back({halfSegment + radius * std::sin(lat), radius * std::cos(lat)});
    }
    for (int i = 0; i <= kRingsPerCap; ++i) { // bottom cap, equator to pole
        float lat = -90.0f * kDegToRad * static_cast<float>(i) / kRingsPerCap;
        rings.push_back({-halfSegment + radius * std::sin(lat), radius * std::cos(lat)});
    }
    auto point = [&](const Ring& ring, int s) {
        float a = 2 * kPi * static_cast<float>(s) / kSegments;
        return Vec3{ring.r * std::cos(a), ring.y, ring.r * std::sin(a)};
    };
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        if (std::fabs(rings[i].y - rings[i + 1].y) < 1e-9f &&
            std::fabs(rings[i].r - rings[i + 1].r) < 1e-9f) {
            continue; // the two equators of a sphere coincide
        }
        for (int s = 0; s < kSegments; ++s) {
            Vec3 a = point(rings[i], s), b = point(rings[i], s + 1);
            Vec3 c = point(rings[i + 1], s), d = point(rings[i + 1], s + 1);
            convexTriangle(out, a, b, d);
            convexTriangle(out, a, d, c);
        }
    }
}

} // namespace

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_ && state_) {
        physics_->removeCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

Vec3 Collider::worldCenter() const {
    const Transform& t = gameObject().transform();
    return t.position() + t.rotation() * scale(center, t.lossyScale());
}

void Collider::appendWorldTriangles(std::vector<Vec3>& out) const {
    std::size_t from = out.size();
    appendScaledTriangles(out);
    const Transform& t = gameObject().transform();
    Vec3 origin = worldCenter();
    Quat r = t.rotation();
    for (std::size_t i = from; i < out.size(); ++i) {
        out[i] = origin + r * out[i];
    }
}

void Collider::onEnable() {
    if (!physics_) {
        physics_ = world().system<PhysicsWorld>();
    }
    if (physics_) {
        physics_->addCollider(*this);
    }
}

void Collider::onDisable() {
    if (physics_) {
        physics_->removeCollider(*this);
    }
}

void Collider::onDestroy() {
    if (physics_) {
        physics_->removeCollider(*this);
    }
}

void BoxCollider::appendScaledTriangles(std::vector<Vec3>& out) const {
    Vec3 h = scale(absScale(size), absScale(gameObject().transform().lossyScale())) * 0.5f;
    auto corner = [&](int i) {
        return Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    };
    // Each face as two triangles over corner indices (bit 0: +x, bit 1: +y, bit 2: +z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        convexTriangle(out, corner(f[0]), corner(f[1]), corner(f[2]));
        convexTriangle(out, corner(f[0]), corner(f[2]), corner(f[3]));
    }
}

void SphereCollider::appendScaledTriangles(std::vector<Vec3>& out) const {
    float r = std::fabs(radius) * maxComponent(absScale(gameObject().transform().lossyScale()));
    appendRoundShape(out, r, 0);
}

void CapsuleCollider::appendScaledTriangles(std::vector<Vec3>& out) const {
    Vec3 s = absScale(gameObject().transform().lossyScale());
    int axis = static_cast<int>(direction);
    float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    float across =
        axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    float r = std::fabs(radius) * across;
    float half = std::max(0.0f, std::fabs(height) * along * 0.5f - r);
    std::size_t from = out.size();
    appendRoundShape(out, r, half);
    for (std::size_t i = from; i < out.size(); ++i) {
        Vec3 p = out[i];
        if (axis == 0) {
            out[i] = {p.y, -p.x, p.z}; // Y onto X (a quarter turn keeps the winding)
        } else if (axis == 2) {
            out[i] = {p.x, -p.z, p.y}; // Y onto Z
        }
    }
}

void MeshCollider::setMesh(std::vector<Vec3> meshVertices, std::vector<int> meshTriangles) {
    vertices = std::move(meshVertices);
    triangles = std::move(meshTriangles);
    ++version_;
}

void MeshCollider::appendScaledTriangles(std::vector<Vec3>& out) const {
    Vec3 s = gameObject().transform().lossyScale();
    const int n = static_cast<int>(vertices.size());
    const bool mirrored = s.x * s.y * s.z < 0; // a mirror flips the winding back
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            continue; // bad content is reported once, when the body is built
        }
        out.push_back(scale(vertices[static_cast<std::size_t>(a)], s));
        if (mirrored) {
            std::swap(b, c);
        }
        out.push_back(scale(vertices[static_cast<std::size_t>(b)], s));
        out.push_back(scale(vertices[static_cast<std::size_t>(c)], s));
    }
}

} // namespace rc
