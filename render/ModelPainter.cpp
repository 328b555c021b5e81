/*
 * Draws the models of a scene with OpenGL, instanced, from a buffer texture filled by prepare.
 * init links the programs and uploads the models; after that, prepare collects the instances,
 * culls them, sorts them into shadow, opaque and faded batches and uploads their tints and part
 * matrices. drawShadows and drawLit then replay those batches, so they must follow prepare and be
 * given the matrices it culled with. The GL calls, the destructor's included, need the context to
 * be current.
 */
#include "render/ModelPainter.h"

#include "render/GlProgram.h"
#include "render/MeshCache.h"
#include "render/Renderer.h"
#include "render/SceneLight.h"
#include "render/ShadowPass.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace rc {

namespace {

// An instance in the buffer texture: its tint, then four texels (the columns) per part.
const char* kInstanceGlsl = R"(
uniform samplerBuffer uInstances;
uniform int uFirst;  // the texel of the draw's first instance
uniform int uParts;  // parts of the model
mat4 partMatrix(int base, float part) {
    int at = base + 1 + 4 * int(part + 0.5);
    return mat4(texelFetch(uInstances, at), texelFetch(uInstances, at + 1),
                texelFetch(uInstances, at + 2), texelFetch(uInstances, at + 3));
}
int instanceBase() { return uFirst + gl_InstanceID * (1 + 4 * uParts); }
)";

// There is no #version line here: GLSL wants it first, so init puts kVersion and the instance
// functions in front. The inverse transpose keeps normals square to their surface when a part is
// scaled unevenly, and the tint reaches a vertex only as far as its paint value.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec3 aPaintGlowPart;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
out vec4 vColor;
out float vGlow;
void main() {
    int base = instanceBase();
    vec4 tint = texelFetch(uInstances, base);
    mat4 m = partMatrix(base, aPaintGlowPart.z);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vLight = uLightViewProj * w;
    vColor = vec4(mix(aColor, aColor * tint.rgb, aPaintGlowPart.x), tint.a);
    vGlow = aPaintGlowPart.y;
    gl_Position = uViewProj * w;
}
)";

// The margin of -0.2 leaves smooth normals near the outline alone: at -0.1 the normal is kept, at
// -0.5 it is turned round. Glow 1 skips sunlight and shadow, but the result is still fogged.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
in vec4 vColor;
in float vGlow;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, normalize(uEye - vWorld)) < -0.2) n = -n; // the inside of an open shape
    vec3 lit = sunlit(vColor.rgb, n, inSunlight(vLight, n));
    fragColor = vec4(fogged(mix(lit, vColor.rgb, vGlow), vWorld), vColor.a);
}
)";

// Reads locations 0 and 3 of the same vertex layout as the lit program, so both can draw one
// uploaded mesh.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aPaintGlowPart;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * partMatrix(instanceBase(), aPaintGlowPart.z) * vec4(aPos, 1.0);
}
)";

// Writes no colour, as only depth is wanted. It carries its own version line because init passes
// it alone.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

const std::string kVersion = "#version 330 core\n";

} // namespace

ModelPainter::ModelPainter(std::filesystem::path modelsFolder, ModelLibrary::Reporter report)
    : library_(std::move(modelsFolder), report), scene_(library_), report_(std::move(report)) {}

ModelPainter::~ModelPainter() {
    for (auto& [model, mesh] : gpu_) {
        deleteMesh(mesh);
    }
    if (instanceTextures_[0] != 0) {
        glDeleteTextures(kInstanceBuffers, instanceTextures_);
        glDeleteBuffers(kInstanceBuffers, instanceBuffers_);
    }
    for (unsigned p : {litProgram_, depthProgram_}) {
        if (p != 0) {
            glDeleteProgram(p);
        }
    }
}

bool ModelPainter::init(std::string& error) {
    litProgram_ = linkProgram(kVersion + kInstanceGlsl + kLitVertex,
                              kVersion + kSceneLightGlsl + kShadowGlsl + kLitFragment, error);
    // Not linked when the lit program failed, so error keeps the first reason; testing
    // depthProgram_ alone then covers both.
    depthProgram_ =
        litProgram_ ? linkProgram(kVersion + kInstanceGlsl + kDepthVertex, kDepthFragment, error)
                    : 0;
    if (!depthProgram_) {
        return false;
    }
    glGenBuffers(kInstanceBuffers, instanceBuffers_);
    glGenTextures(kInstanceBuffers, instanceTextures_);
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxTexels_);
    // Every model now, so that no frame of play waits for a file or an upload when a model
    // first shows (a wreck, a tank called in).
    for (const std::string& name : library_.names()) {
        gpuOf(library_.get(name));
    }
    return true;
}

// Keyed by the model's address: names that fall back to the placeholder share its one upload, and
// a model that init did not reach is uploaded on its first draw.
const GpuMesh& ModelPainter::gpuOf(const ModelData& model) {
    auto [it, added] = gpu_.try_emplace(&model);
    if (added) {
        // position, normal, colour, then paint, glow and part together.
        it->second = uploadMesh(model.vertices, model.indices, {3, 3, 3, 3});
    }
    return it->second;
}

void ModelPainter::prepare(const World& world, const SceneSnapshot& snapshot, const Mat4& viewProj,
                           const Mat4& lightViewProj) {
    scene_.collect(world, snapshot);
    std::span<const ModelInstance> all = scene_.instances();
    drawn_.clear();
    texels_.clear();
    triangles_ = 0;
    std::vector<std::size_t> order(all.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Instances of one model side by side: one draw each. Small models first: the people and
    // props in front are drawn before the buildings, streets and ground they hide, whose
    // hidden pixels the depth test then skips (the software renderer pays for every one shaded).
    std::stable_sort(order.begin(), order.end(), [&all](std::size_t a, std::size_t b) {
        // Equal radii are split by address, or instances of two models of one size could
        // interleave and break into many draws.
        const ModelData* ma = all[a].model;
        const ModelData* mb = all[b].model;
        return ma->radius != mb->radius ? ma->radius < mb->radius : ma < mb;
    });
    std::vector<bool> inView(all.size()), inShadow(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        inView[i] = sphereInFrustum(viewProj, all[i].centre, all[i].radius);
        // Tested apart from the view, since something off screen can still throw a shadow into it.
        // With castShadows set, a tint alpha of 0.6 is drawn faded and casts a shadow; 0.4 casts
        // none.
        inShadow[i] = all[i].castShadows && all[i].tint.a >= 0.5f &&
                      sphereInFrustum(lightViewProj, all[i].centre, all[i].radius);
        if (inView[i]) {
            drawn_.push_back(
                {all[i].object, all[i].name, ModelLibrary::isPlaceholder(*all[i].model)});
        }
    }
    for (int pass = 0; pass < kPasses; ++pass) {
        batches_[pass].clear();
        for (std::size_t i : order) {
            const ModelInstance& inst = all[i];
            const bool faded = inst.tint.a < 0.999f;
            // The shadow pass asks only inShadow. For the others, an alpha of 0.5 makes faded
            // true, so Opaque skips the instance and Faded keeps it; at alpha 1 it is the reverse.
            if (pass == Shadow ? !inShadow[i] : !inView[i] || faded != (pass == Faded)) {
                continue;
            }
            // One texel for the tint and four per part, the stride instanceBase() uses. With 3
            // parts that is 13: from uFirst 0, instance 1 starts at texel 13 and its part 2 at 13
            // + 1 + 8 = 22. The shader takes the part count from the model's nodes, so inst.parts
            // must hold one matrix per node.
            const std::size_t texelsNeeded = 1 + 4 * inst.parts.size();
            if (static_cast<long>(texels_.size() / 4 + texelsNeeded) > maxTexels_) {
                if (!reportedFull_ && report_) {
                    report_("models: more instances than one buffer texture holds; the rest are "
                            "not drawn");
                }
                reportedFull_ = true;
                break;
            }
            std::vector<Batch>& batches = batches_[pass];
            // Skipped instances write nothing, so a batch's texels stay contiguous even when some
            // instances of its model are culled.
            if (batches.empty() || batches.back().model != inst.model) {
                batches.push_back({inst.model, static_cast<int>(texels_.size() / 4), 0});
            }
            ++batches.back().count;
            texels_.insert(texels_.end(), {inst.tint.r, inst.tint.g, inst.tint.b, inst.tint.a});
            for (const Mat4& m : inst.parts) {
                texels_.insert(texels_.end(), m.m.begin(), m.m.end());
            }
        }
    }
    // The buffers take turns, so this call does not refill the one that the last frame's draws may
    // still be reading.
    current_ = (current_ + 1) % kInstanceBuffers;
    glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffers_[current_]);
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(texels_.size() * sizeof(float)),
                 texels_.data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTextures_[current_]);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceBuffers_[current_]);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

int ModelPainter::drawBatches(unsigned program, Pass pass) {
    if (batches_[pass].empty()) {
        return 0;
    }
    // Unit 1: the shadow map keeps unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTextures_[current_]);
    glUniform1i(uniformLocation(program, "uInstances"), 1);
    const GLint first = uniformLocation(program, "uFirst"),
                parts = uniformLocation(program, "uParts");
    for (const Batch& b : batches_[pass]) {
        const GpuMesh& g = gpuOf(*b.model);
        glUniform1i(first, b.firstTexel);
        glUniform1i(parts, static_cast<GLint>(b.model->nodes.size()));
        glBindVertexArray(g.vao);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        // Added up over the passes drawn; prepare sets it back to 0.
        triangles_ += static_cast<long>(g.indexCount / 3) * b.count;
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    return static_cast<int>(batches_[pass].size());
}

int ModelPainter::drawShadows(const Mat4& lightViewProj) {
    // glUniform calls act on the program in use, so it is bound before any uniform is set.
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(uniformLocation(depthProgram_, "uLightViewProj"), 1, GL_FALSE,
                       lightViewProj.data());
    return drawBatches(depthProgram_, Shadow);
}

int ModelPainter::drawLit(bool faded, const SceneLight& light, Vec3 eye, const Mat4& viewProj,
                          const Mat4& lightViewProj, const ShadowPass& shadow) {
    glUseProgram(litProgram_);
    glUniformMatrix4fv(uniformLocation(litProgram_, "uViewProj"), 1, GL_FALSE, viewProj.data());
    glUniformMatrix4fv(uniformLocation(litProgram_, "uLightViewProj"), 1, GL_FALSE,
                       lightViewProj.data());
    setSceneLight(litProgram_, light, eye);
    shadow.useForLighting(litProgram_, 0);
    return drawBatches(litProgram_, faded ? Faded : Opaque);
}

} // namespace rc
