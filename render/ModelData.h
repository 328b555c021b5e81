#pragma once
// A model as the renderer holds it in memory, in the game's frame (left-handed, +X right):
// rigid parts on joints (nodes, parents before children), the triangles of every part in its
// own frame, and clips that move the parts. ModelFile.cpp makes one from a .glb.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace rc {

struct ModelNode {
    std::string name;
    int parent = -1; // index of an earlier node; -1 for the root
    Vec3 position;   // rest pose, relative to the parent
    Quat rotation;
    Vec3 scale = Vec3::one();
};

// What the shader reads of a vertex, as floats: position, normal, colour (r g b), paint (how
// much of the object's tint it takes, 0 or 1), glow (1: shows its own colour unlit), node.
inline constexpr int kModelVertexFloats = 12;

struct ModelTrack {
    int node = -1;
    std::vector<float> positionTimes, rotationTimes, scaleTimes; // seconds, increasing
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<Vec3> scales;
};

struct ModelClip {
    std::string name;
    float duration = 0; // seconds
    std::vector<ModelTrack> tracks;
};

struct ModelData {
    std::vector<ModelNode> nodes;
    std::vector<float> vertices; // kModelVertexFloats per vertex, in its node's frame
    std::vector<unsigned> indices;
    std::vector<ModelClip> clips;
    // A sphere round the model at rest (model space), for culling.
    Vec3 centre;
    float radius = 0;

    int findNode(const std::string& name) const;
    const ModelClip* findClip(const std::string& name) const;
    std::size_t vertexCount() const { return vertices.size() / kModelVertexFloats; }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace rc
