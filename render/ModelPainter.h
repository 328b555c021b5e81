#pragma once
// Draws the scene's models (ModelReference): one instanced draw per model and pass, whatever
// the number of objects showing it. Every part of every instance has its matrix in one buffer
// texture, which the vertex shader reads by the part each vertex belongs to, so that moving
// parts (limbs, wheels, turrets) cost no draw calls of their own. Models are lit, shadowed and
// fogged like the rest of the scene (SceneLight.h, ShadowPass.h).

#include "render/Matrix.h"
#include "render/MeshCache.h"
#include "render/ModelLibrary.h"
#include "render/ModelScene.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rc {

struct SceneLight;
struct SceneSnapshot;
class ShadowPass;
class World;

class ModelPainter {
public:
    ModelPainter(std::filesystem::path modelsFolder, ModelLibrary::Reporter report);
    ~ModelPainter();
    ModelPainter(const ModelPainter&) = delete;
    ModelPainter& operator=(const ModelPainter&) = delete;

    // Compiles the shaders and reads and uploads every model of the folder; false with a reason
    // (a model that does not read is reported and drawn as the placeholder).
    bool init(std::string& error);

    // Poses this frame's models and uploads those the camera or the sun's shadow box sees.
    void prepare(const World& world, const SceneSnapshot& scene, const Mat4& viewProj,
                 const Mat4& lightViewProj);
    // Draws the shadow casters into the bound shadow map; returns the draw calls.
    int drawShadows(const Mat4& lightViewProj);
    // Draws the opaque models, or those faded by their tint's alpha (blending on); returns the
    // draw calls.
    int drawLit(bool faded, const SceneLight& light, Vec3 eye, const Mat4& viewProj,
                const Mat4& lightViewProj, const ShadowPass& shadow);

    // Triangles drawn since the last prepare (every pass).
    long triangles() const { return triangles_; }

    // The models in the camera's view in the last frame: who shows them, by what name, and
    // whether the name found no model. Valid until the world changes.
    struct Drawn {
        const GameObject* object;
        const std::string* model;
        bool placeholder;
    };
    const std::vector<Drawn>& drawn() const { return drawn_; }

private:
    struct Batch {
        const ModelData* model;
        int firstTexel;
        int count;
    };
    enum Pass { Shadow, Opaque, Faded, kPasses };

    const GpuMesh& gpuOf(const ModelData& model);
    int drawBatches(unsigned program, Pass pass);

    ModelLibrary library_;
    ModelScene scene_;
    std::map<const ModelData*, GpuMesh> gpu_;
    unsigned litProgram_ = 0, depthProgram_ = 0;
    // The frames still being drawn read their own instance buffer: each frame writes the next
    // of these, so that writing never waits for the software renderer to finish with one.
    static constexpr int kInstanceBuffers = 3;
    unsigned instanceBuffers_[kInstanceBuffers] = {}, instanceTextures_[kInstanceBuffers] = {};
    int current_ = 0;
    int maxTexels_ = 0;
    std::vector<float> texels_; // 4 floats each
    std::vector<Batch> batches_[kPasses];
    std::vector<Drawn> drawn_;
    long triangles_ = 0;
    ModelLibrary::Reporter report_;
    bool reportedFull_ = false;
};

} // namespace rc
