/*
 * Generates shapes as interleaved positions and normals on the CPU, then uploads them into vertex
 * array objects that draw with indexed triangles. MeshCache does both on the first request for a
 * shape and hands out the same mesh afterwards. It owns those GL objects, so its context must be
 * current when it is used and when it is destroyed.
 */
#include "render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>

namespace rc {

namespace {

void vertex(MeshData& d, Vec3 p, Vec3 n) {
    d.vertices.insert(d.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

unsigned vertexCount(const MeshData& d) {
    return static_cast<unsigned>(d.vertices.size() / 6);
}

void box(MeshData& d) {
    const Vec3 normals[6] = {Vec3::right(), Vec3::left(),    Vec3::up(),
                             Vec3::down(),  Vec3::forward(), Vec3::back()};
    for (Vec3 n : normals) {
        // Two axes across the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3::right() : Vec3::up();
        Vec3 v = cross(n, u);
        // Faces share no vertices, 24 in all, so each keeps its own flat normal.
        unsigned base = vertexCount(d);
        for (int i = 0; i < 4; ++i) {
            float su = (i == 1 || i == 2) ? 0.5f : -0.5f;
            float sv = (i >= 2) ? 0.5f : -0.5f;
            vertex(d, n * 0.5f + u * su + v * sv, n);
        }
        d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A surface of revolution about +Y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius, y, nr, ny;
};

void revolve(MeshData& d, const std::vector<ProfilePoint>& profile, int segments) {
    unsigned base = vertexCount(d);
    for (const ProfilePoint& p : profile) {
        // The last vertex of a ring repeats the first to close the seam, so 20 segments make 21
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            vertex(d, {p.radius * c, p.y, p.radius * sn}, Vec3{p.nr * c, p.ny, p.nr * sn});
        }
    }
    auto ring = static_cast<unsigned>(segments + 1);
    // Writing r + 1 on the left keeps an empty profile from wrapping below zero.
    for (unsigned r = 0; r + 1 < profile.size(); ++r) {
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            // b lies straight across from a on the next ring. With base 0 and 20 segments, r = 1
            // and s = 2 give a = 23 and b = 44.
            unsigned a = base + r * ring + s, b = a + ring;
            d.indices.insert(d.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

// Appends an arc of radius 0.5 from latitude from to latitude to, where -pi/2 is the bottom pole
// and 0 the equator. steps must be above 0.
void sphereProfile(std::vector<ProfilePoint>& out, float centreY, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        float c = std::cos(t), s = std::sin(t);
        out.push_back({0.5f * c, centreY + 0.5f * s, c, s});
    }
}

} // namespace

MeshData buildMesh(MeshShape shape, float capsuleHeight) {
    MeshData d;
    switch (shape) {
    case MeshShape::Box:
        box(d);
        break;
    case MeshShape::Plane: {
        vertex(d, {-0.5f, 0, -0.5f}, Vec3::up());
        vertex(d, {0.5f, 0, -0.5f}, Vec3::up());
        vertex(d, {0.5f, 0, 0.5f}, Vec3::up());
        vertex(d, {-0.5f, 0, 0.5f}, Vec3::up());
        d.indices = {0, 1, 2, 0, 2, 3};
        break;
    }
    case MeshShape::Sphere: {
        std::vector<ProfilePoint> p;
        sphereProfile(p, 0, -kPi / 2, kPi / 2, 12);
        revolve(d, p, 20);
        break;
    }
    case MeshShape::Cylinder: {
        // Bottom, wall and top are separate surfaces, so the normals at the rims stay sharp
        // instead of blending.
        revolve(d, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}}, 20);
        revolve(d, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, 20);
        revolve(d, {{0.5f, 0.5f, 0, 1}, {0, 0.5f, 0, 1}}, 20);
        break;
    }
    case MeshShape::Capsule: {
        // capsuleHeight diameters tall overall (at least one: then it is a sphere).
        float half = std::max(capsuleHeight, 1.0f) * 0.5f;
        // At height 2, half is 1 and straight 0.5: the cap centres lie at y -0.5 and 0.5 and the
        // poles at -1 and 1. The wall needs no points of its own, because revolve joins the two
        // equators.
        float straight = half - 0.5f;
        std::vector<ProfilePoint> p;
        sphereProfile(p, -straight, -kPi / 2, 0, 6);
        sphereProfile(p, straight, 0, kPi / 2, 6);
        revolve(d, p, 20);
        // Back to the unit height the renderer scales by.
        for (std::size_t i = 1; i < d.vertices.size(); i += 6) {
            d.vertices[i] /= 2 * half;
        }
        break;
    }
    }
    return d;
}

GpuMesh uploadMesh(const std::vector<float>& vertices, const std::vector<unsigned>& indices,
                   std::initializer_list<int> attributeSizes) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound now and released before the index
    // buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    int stride = 0;
    for (int size : attributeSizes) {
        stride += size;
    }
    GLuint attribute = 0;
    std::size_t at = 0;
    for (int size : attributeSizes) {
        glEnableVertexAttribArray(attribute);
        // Sizes {3, 3} give a stride of 24 bytes, with the second attribute starting at byte 12.
        glVertexAttribPointer(
            attribute++, size, GL_FLOAT, GL_FALSE,
            static_cast<GLsizei>(static_cast<std::size_t>(stride) * sizeof(float)),
            reinterpret_cast<const void*>(at * sizeof(float)));
        at += static_cast<std::size_t>(size);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
    return m;
}

void deleteMesh(GpuMesh& m) {
    if (m.vao != 0) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        // Zeroed so that deleting again does nothing.
        m = {};
    }
}

const GpuMesh& MeshCache::get(MeshShape shape, float capsuleHeight) {
    int key = static_cast<int>(shape) * 1000;
    if (shape == MeshShape::Capsule) {
        // Tenths stay within 10 to 999, so a capsule's key cannot run into the next shape's
        // thousand. A height of 2.04 becomes 20.
        key += std::clamp(static_cast<int>(std::lround(capsuleHeight * 10)), 10, 999);
    }
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
        // Taken back from the key, so the cached mesh does not depend on which of the heights
        // rounding to it came first.
        float h = static_cast<float>(key % 1000) / 10.0f;
        MeshData d = buildMesh(shape, h);
        it = meshes_.emplace(key, uploadMesh(d.vertices, d.indices, {3, 3})).first;
    }
    // The reference outlives later insertions, since a std::map does not move its elements.
    return it->second;
}

const GpuMesh& MeshCache::quad() {
    // A zero vao means the quad is not built yet.
    if (quad_.vao == 0) {
        MeshData d;
        vertex(d, {-1, -1, 0}, Vec3::back());
        vertex(d, {1, -1, 0}, Vec3::back());
        vertex(d, {1, 1, 0}, Vec3::back());
        vertex(d, {-1, 1, 0}, Vec3::back());
        d.indices = {0, 1, 2, 0, 2, 3};
        quad_ = uploadMesh(d.vertices, d.indices, {3, 3});
    }
    return quad_;
}

MeshCache::~MeshCache() {
    for (auto& [key, m] : meshes_) {
        deleteMesh(m);
    }
    deleteMesh(quad_);
}

} // namespace rc
