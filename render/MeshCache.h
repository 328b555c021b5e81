#pragma once
// The generated meshes of the MeshRenderer shapes, built once per GL context. Unit sizes: a
// box and a plane of side 1, a sphere and cylinder of diameter 1 (the cylinder 1 tall), and
// capsules 1 across whose height varies (caps stay round), cached by their height in tenths.

#include "platform/ui/MeshRenderer.h"

#include <initializer_list>
#include <map>
#include <vector>

namespace rc {

struct MeshData {
    std::vector<float> vertices; // x y z nx ny nz
    std::vector<unsigned> indices;
};

// CPU side, also used by the tests: positions and outward normals.
MeshData buildMesh(MeshShape shape, float capsuleHeight = 2);

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
};

// Uploads interleaved float vertices, whose attributes 0, 1, ... are attributeSizes floats
// each, and their triangles.
GpuMesh uploadMesh(const std::vector<float>& vertices, const std::vector<unsigned>& indices,
                   std::initializer_list<int> attributeSizes);
void deleteMesh(GpuMesh& mesh);

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // capsuleHeight in units of the capsule's diameter; ignored for the other shapes.
    const GpuMesh& get(MeshShape shape, float capsuleHeight = 2);
    // A quad -1..1 in x and y (full-screen passes).
    const GpuMesh& quad();

private:
    std::map<int, GpuMesh> meshes_;
    GpuMesh quad_;
};

} // namespace rc
