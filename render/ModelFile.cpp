/*
 * Turns a scene read by Assimp into a ModelData in the game's frame. readModelFile imports the
 * file, then Reader walks the node tree, copying each node and its meshes into the shared vertex
 * and index arrays, and after that the animations, which find their nodes by the names the walk
 * recorded. Once triangles are known to exist, bound poses the model at rest to measure its
 * sphere. The importer owns the scene, so everything kept is copied out before readModelFile
 * returns.
 */
#include "render/ModelFile.h"

#include "platform/ui/Color.h"
#include "render/ModelPose.h"

#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cmath>
#include <map>

namespace rc {

namespace {

Vec3 mirrored(const aiVector3D& v) {
    return {-v.x, v.y, v.z};
}

// Mirroring across X keeps a turn about X and reverses turns about Y and Z, so y and z change
// sign: a quarter turn about Y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707).
Quat mirrored(const aiQuaternion& q) {
    return Quat{q.w, q.x, -q.y, -q.z}.normalized();
}

struct Surface {
    Color color{1, 1, 1, 1};
    float paint = 0;
    float glow = 0;
};

Surface surfaceOf(const aiMaterial& m) {
    Surface s;
    aiString name;
    // rfind at position 0 tests for a prefix: "PaintRed" takes the tint, "RedPaint" does not.
    if (m.Get(AI_MATKEY_NAME, name) == AI_SUCCESS &&
        std::string(name.C_Str()).rfind("Paint", 0) == 0) {
        s.paint = 1;
    }
    aiColor4D base(1, 1, 1, 1);
    if (m.Get(AI_MATKEY_BASE_COLOR, base) != AI_SUCCESS) {
        m.Get(AI_MATKEY_COLOR_DIFFUSE, base);
    }
    s.color = {base.r, base.g, base.b, 1};
    aiColor3D emissive(0, 0, 0);
    // An emissive colour counts once its brightest channel passes 0.01, and it then replaces the
    // base colour rather than adding to it.
    if (m.Get(AI_MATKEY_COLOR_EMISSIVE, emissive) == AI_SUCCESS &&
        std::max({emissive.r, emissive.g, emissive.b}) > 0.01f) {
        s.color = {emissive.r, emissive.g, emissive.b, 1};
        s.glow = 1;
    }
    return s;
}

class Reader {
public:
    Reader(const aiScene& scene, ModelData& out) : scene_(scene), out_(out) {}

    // Depth first, with each node stored before its children, so a parent's index is lower than
    // its child's: a root with children A and B, where A has a child C, gives root 0, A 1, C 2, B
    // 3. Poses can then be built in one pass over the array.
    void nodes(const aiNode& node, int parent) {
        auto index = static_cast<int>(out_.nodes.size());
        aiVector3D scale, position;
        aiQuaternion rotation;
        node.mTransformation.Decompose(scale, rotation, position);
        // Scale is not mirrored: the flips on either side of a scale along the axes cancel out.
        out_.nodes.push_back({node.mName.C_Str(), parent, mirrored(position), mirrored(rotation),
                              Vec3{scale.x, scale.y, scale.z}});
        byName_.emplace(node.mName.C_Str(), index);
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            mesh(*scene_.mMeshes[node.mMeshes[i]], index);
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i) {
            nodes(*node.mChildren[i], index);
        }
    }

    void clips() {
        for (unsigned a = 0; a < scene_.mNumAnimations; ++a) {
            const aiAnimation& anim = *scene_.mAnimations[a];
            // Without a positive rate, 25 ticks a second is assumed. At 1000 ticks a second, a
            // duration of 2500 becomes 2.5 seconds; key times use the same divisor, so they stay
            // in step with it.
            double perSecond = anim.mTicksPerSecond > 0 ? anim.mTicksPerSecond : 25.0;
            ModelClip clip;
            clip.name = anim.mName.C_Str();
            clip.duration = static_cast<float>(anim.mDuration / perSecond);
            for (unsigned c = 0; c < anim.mNumChannels; ++c) {
                const aiNodeAnim& ch = *anim.mChannels[c];
                auto it = byName_.find(ch.mNodeName.C_Str());
                if (it == byName_.end()) {
                    continue;
                }
                ModelTrack track;
                track.node = it->second;
                auto seconds = [perSecond](double ticks) {
                    return static_cast<float>(ticks / perSecond);
                };
                for (unsigned k = 0; k < ch.mNumPositionKeys; ++k) {
                    track.positionTimes.push_back(seconds(ch.mPositionKeys[k].mTime));
                    track.positions.push_back(mirrored(ch.mPositionKeys[k].mValue));
                }
                for (unsigned k = 0; k < ch.mNumRotationKeys; ++k) {
                    track.rotationTimes.push_back(seconds(ch.mRotationKeys[k].mTime));
                    track.rotations.push_back(mirrored(ch.mRotationKeys[k].mValue));
                }
                for (unsigned k = 0; k < ch.mNumScalingKeys; ++k) {
                    const aiVector3D& s = ch.mScalingKeys[k].mValue;
                    track.scaleTimes.push_back(seconds(ch.mScalingKeys[k].mTime));
                    track.scales.push_back({s.x, s.y, s.z});
                }
                clip.tracks.push_back(std::move(track));
            }
            out_.clips.push_back(std::move(clip));
        }
    }

private:
    void mesh(const aiMesh& m, int node) {
        if (!(m.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || !m.HasNormals()) {
            return;
        }
        Surface s = m.mMaterialIndex < scene_.mNumMaterials
                        ? surfaceOf(*scene_.mMaterials[m.mMaterialIndex])
                        : Surface{};
        // Taken before this mesh's vertices go in, since face indices count from the mesh's own
        // first vertex. With 24 vertices already stored, face (0, 1, 2) becomes (24, 26, 25).
        auto base = static_cast<unsigned>(out_.vertexCount());
        for (unsigned v = 0; v < m.mNumVertices; ++v) {
            Vec3 p = mirrored(m.mVertices[v]);
            Vec3 n = mirrored(m.mNormals[v]).normalized();
            // The order must agree with kModelVertexFloats, with the attributes the shaders read
            // and with bound, which takes the node from float 11.
            out_.vertices.insert(out_.vertices.end(),
                                 {p.x, p.y, p.z, n.x, n.y, n.z, s.color.r, s.color.g, s.color.b,
                                  s.paint, s.glow, static_cast<float>(node)});
        }
        for (unsigned f = 0; f < m.mNumFaces; ++f) {
            const aiFace& face = m.mFaces[f];
            if (face.mNumIndices == 3) {
                // The mirror turns each triangle round.
                out_.indices.insert(
                    out_.indices.end(),
                    {base + face.mIndices[0], base + face.mIndices[2], base + face.mIndices[1]});
            }
        }
    }

    const aiScene& scene_;
    ModelData& out_;
    std::map<std::string, int> byName_;
};

// A sphere round every vertex at rest.
void bound(ModelData& model) {
    std::vector<Mat4> parts;
    partMatrices(model, restPose(model), Mat4::identity(), parts);
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (std::size_t v = 0; v < model.vertexCount(); ++v) {
        const float* f = &model.vertices[v * kModelVertexFloats];
        Vec3 p = parts[static_cast<std::size_t>(f[11])].transformPoint({f[0], f[1], f[2]});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The middle of the box and half its diagonal: every vertex is inside, though the sphere may
    // be larger than the tightest one. A unit cube gives a radius of about 0.87.
    model.centre = (lo + hi) * 0.5f;
    model.radius = (hi - lo).magnitude() * 0.5f;
}

} // namespace

int ModelData::findNode(const std::string& name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const ModelClip* ModelData::findClip(const std::string& name) const {
    for (const ModelClip& c : clips) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

bool readModelFile(const std::filesystem::path& file, ModelData& out, std::string& error) {
    out = {};
    Assimp::Importer importer;
    const aiScene* scene =
        importer.ReadFile(file.string(), aiProcess_Triangulate | aiProcess_GenNormals |
                                             aiProcess_ValidateDataStructure);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        error = file.string() + ": " +
                (importer.GetErrorString()[0] ? importer.GetErrorString() : "not a model");
        return false;
    }
    Reader reader(*scene, out);
    reader.nodes(*scene->mRootNode, -1);
    reader.clips();
    if (out.indices.empty()) {
        // Nodes and clips may have been filled by now, so out is emptied again.
        out = {};
        error = file.string() + ": holds no triangles";
        return false;
    }
    bound(out);
    return true;
}

} // namespace rc
