/*
 * Gathers the particles into one batch per look, lays the batches end to end in a single buffer
 * and draws each with one instanced call over a shared four-corner quad. The CPU settles colour,
 * size and spin from a particle's age; the vertex shader turns that into a quad facing the view,
 * and the fragment shader computes its shape from the corner coordinates. kDrawOrder governs both
 * the upload and the drawing, which is what keeps the offsets right. init must succeed before
 * draw, and both need the GL context to be current, as does the destructor once init has created
 * anything.
 */
#include "render/ParticlePainter.h"

#include "platform/core/GameObject.h"
#include "render/GlProgram.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>

namespace rc {

namespace {

// 3 + 3 + 4 + 1 + 1 floats with no padding, in the order of attributes 1 to 5.
static_assert(sizeof(ParticleSprite) == 12 * sizeof(float), "the shader reads packed floats");

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner; // -1..1
layout(location = 1) in vec3 aPosition;
layout(location = 2) in vec3 aVelocity;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aSize;
layout(location = 5) in float aSpin;
uniform mat4 uViewProj;
uniform vec3 uViewRight;
uniform vec3 uViewUp;
uniform vec3 uViewForward;
uniform int uStretch;
uniform float uMostHalfSizePerDepth;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    float depth = (uViewProj * vec4(aPosition, 1.0)).w;
    float halfSize = min(aSize * 0.5, max(depth, 0.0) * uMostHalfSizePerDepth);
    vec3 across, along;
    if (uStretch == 1) {
        // A streak along the motion as the eye sees it, longer the faster it flies.
        vec3 v = aVelocity - dot(aVelocity, uViewForward) * uViewForward;
        float speed = length(v);
        vec3 dir = speed > 1e-3 ? v / speed : uViewUp;
        along = dir * (halfSize + speed * 0.03);
        across = normalize(cross(uViewForward, dir)) * halfSize * 0.3;
    } else {
        float c = cos(aSpin), s = sin(aSpin);
        across = (uViewRight * c + uViewUp * s) * halfSize;
        along = (uViewUp * c - uViewRight * s) * halfSize;
    }
    vWorld = aPosition + across * aCorner.x + along * aCorner.y;
    vCorner = aCorner;
    vColor = vec4(aColor.rgb, aColor.a * smoothstep(0.3, 1.5, depth));
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// uLook follows ParticleLook: Glow, Puff, Spark, Flake, Star.
static_assert(static_cast<int>(ParticleLook::Glow) == 0 &&
              static_cast<int>(ParticleLook::Puff) == 1 &&
              static_cast<int>(ParticleLook::Spark) == 2 &&
              static_cast<int>(ParticleLook::Flake) == 3 &&
              static_cast<int>(ParticleLook::Star) == 4);
// Has no version line because init puts one in front, followed by the scene light code that
// supplies fogged and fogAmount. Looks 1 and 3 cover, so they take on the fog's colour; the others
// are added to the picture, where fog colour would brighten it, so they lose alpha instead.
// Fragments below 0.004, about 1/255, are dropped as they would hardly show.
const char* kSpriteFragment = R"(
uniform int uLook;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
float coverage(vec2 p) {
    float r2 = dot(p, p);
    if (uLook == 0) return exp(-r2 * 3.5) * (1.0 - smoothstep(0.6, 1.0, r2));
    if (uLook == 1) return smoothstep(1.0, 0.15, r2) * (0.75 + 0.25 * cos(p.x * 3.1) * cos(p.y * 2.7));
    if (uLook == 2) return (1.0 - abs(p.x)) * (1.0 - p.y * p.y);
    if (uLook == 3) return smoothstep(1.0, 0.55, r2);
    vec2 a = abs(p);
    float arms = max(0.0, 1.0 - a.x * 7.0) * (1.0 - a.y) + max(0.0, 1.0 - a.y * 7.0) * (1.0 - a.x);
    return max(arms, exp(-r2 * 9.0));
}
void main() {
    float a = vColor.a * coverage(vCorner);
    if (a < 0.004) discard;
    if (uLook == 1 || uLook == 3) {
        fragColor = vec4(fogged(vColor.rgb, vWorld), a);
    } else {
        // Light adds up; far away the fog swallows it.
        fragColor = vec4(vColor.rgb, a * (1.0 - fogAmount(vWorld)));
    }
}
)";

// These looks are sorted by distance and blended over the background; the rest are added to it. A
// look that moves between the two kinds must also change its fog branch in the fragment shader.
constexpr ParticleLook kCovering[] = {ParticleLook::Puff, ParticleLook::Flake};
// Must name each look once: one left out would be gathered but never drawn. The covering looks
// come first, so that smoke does not hide light already added.
constexpr ParticleLook kDrawOrder[] = {ParticleLook::Puff, ParticleLook::Flake, ParticleLook::Glow,
                                       ParticleLook::Spark, ParticleLook::Star};

// A steady number in [0, 1) for a particle, so its sprite keeps its turn from frame to frame.
float unitHash(std::uint32_t n) {
    // Scrambles the bits so that consecutive serials get unrelated turns.
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    // Keeps 24 bits, which a float holds exactly, so the quotient cannot round up to 1.
    return static_cast<float>(n & 0xFFFFFF) / static_cast<float>(0x1000000);
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// What a particle of this system looks like at its present age.
ParticleSprite spriteOf(const ParticleSystem& system, const Particle& particle) {
    // A particle without a lifetime keeps its starting colour and size.
    const float life = particle.lifetime > 0 ? clamp01(particle.age / particle.lifetime) : 0;
    // One number sets both the starting angle and the rate: 0.75 starts at 270 degrees and turns
    // at 45 degrees a second, while values below 0.5 turn the other way.
    const float turn = unitHash(particle.serial);
    ParticleSprite s;
    s.position = particle.position;
    s.velocity = particle.velocity;
    s.color = mix(system.startColor, system.endColor, life);
    // The floor matters if a system's sizes go below 0, which would otherwise turn the quad inside
    // out.
    s.size = std::max(0.0f, system.startSize + (system.endSize - system.startSize) * life);
    // Each turns its own way, up to a quarter turn a second.
    s.spin = turn * 2 * kPi + particle.age * (turn - 0.5f) * kPi;
    return s;
}

} // namespace

ParticlePainter::~ParticlePainter() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    // The vertex array and both buffers are generated together in init, so one check stands for
    // all three. After a failed link it is still 0.
    if (vao_ != 0) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &cornerBuffer_);
        glDeleteBuffers(1, &spriteBuffer_);
    }
}

bool ParticlePainter::init(std::string& error) {
    program_ =
        linkProgram(kSpriteVertex,
                    std::string("#version 330 core\n") + kSceneLightGlsl + kSpriteFragment, error);
    if (program_ == 0) {
        return false;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &spriteBuffer_);
    glBindVertexArray(vao_);
    // In triangle strip order: two triangles that share the middle two corners.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Records the buffer bound at this moment in the vertex array, so the corner buffer must be
    // bound first. It holds for every draw.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // A divisor of 1 moves these attributes on once per sprite instead of once per corner. Their
    // pointers are left to draw, since each look starts elsewhere in the buffer.
    for (unsigned attribute = 1; attribute <= 5; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    return true;
}

int ParticlePainter::draw(const SceneSnapshot& scene, const SceneLight& light, const Mat4& viewProj,
                          Vec3 eye, Quat viewRotation, float fovDeg) {
    // Clearing keeps the memory, so a steady number of particles needs no new allocation each
    // frame.
    for (auto& batch : batches_) {
        batch.clear();
    }
    for (GameObject* o : scene.objects) {
        for (const ParticleSystem* ps : o->getComponents<ParticleSystem>()) {
            auto& batch = batches_[static_cast<std::size_t>(ps->look)];
            for (const Particle& p : ps->particles()) {
                batch.push_back(spriteOf(*ps, p));
            }
        }
    }
    // Blending over the background depends on order, so the farthest come first; squared distances
    // sort the same way without a root. Sums do not depend on order, so the adding looks stay
    // unsorted. Sorting is within a look: every Puff is drawn before any Flake.
    for (ParticleLook look : kCovering) {
        auto& batch = batches_[static_cast<std::size_t>(look)];
        std::sort(batch.begin(), batch.end(),
                  [eye](const ParticleSprite& a, const ParticleSprite& b) {
                      return (a.position - eye).sqrMagnitude() > (b.position - eye).sqrMagnitude();
                  });
    }
    upload_.clear();
    for (ParticleLook look : kDrawOrder) {
        const auto& batch = batches_[static_cast<std::size_t>(look)];
        upload_.insert(upload_.end(), batch.begin(), batch.end());
    }
    // Leaves before any GL state is touched.
    if (upload_.empty()) {
        return 0;
    }

    // The camera's axes in world space, from which the shader spans each quad.
    const Vec3 right = viewRotation * Vec3::right();
    const Vec3 up = viewRotation * Vec3::up();
    const Vec3 forward = viewRotation * Vec3::forward();
    glUseProgram(program_);
    setSceneLight(program_, light, eye);
    glUniformMatrix4fv(uniformLocation(program_, "uViewProj"), 1, GL_FALSE, viewProj.data());
    glUniform3f(uniformLocation(program_, "uViewRight"), right.x, right.y, right.z);
    glUniform3f(uniformLocation(program_, "uViewUp"), up.x, up.y, up.z);
    glUniform3f(uniformLocation(program_, "uViewForward"), forward.x, forward.y, forward.z);
    // A third of the screen's height at most: half of it is a sixth of the view's height.
    glUniform1f(uniformLocation(program_, "uMostHalfSizePerDepth"),
                std::tan(fovDeg * kDegToRad * 0.5f) / 3);
    const GLint lookUniform = uniformLocation(program_, "uLook");
    const GLint stretchUniform = uniformLocation(program_, "uStretch");
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // Gives the buffer new storage each frame, so the upload need not wait for draws still reading
    // the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(ParticleSprite)),
                 upload_.data(), GL_STREAM_DRAW);
    // Depth state is not set here; the caller must have the test on and writes off, or near
    // sprites would cut holes in those drawn later.
    glEnable(GL_BLEND);
    int draws = 0;
    std::size_t first = 0;
    for (ParticleLook look : kDrawOrder) {
        const auto count = batches_[static_cast<std::size_t>(look)].size();
        if (count == 0) {
            continue;
        }
        const bool covers =
            std::find(std::begin(kCovering), std::end(kCovering), look) != std::end(kCovering);
        // Both kinds weigh the sprite by its alpha; they differ in whether the background is
        // dimmed by the same share or kept whole.
        glBlendFunc(GL_SRC_ALPHA, covers ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        glUniform1i(lookUniform, static_cast<GLint>(look));
        glUniform1i(stretchUniform, look == ParticleLook::Spark ? 1 : 0);
        // The batch's sprites start `first` sprites into the buffer.
        auto at = [first](std::size_t member) {
            return reinterpret_cast<const void*>(first * sizeof(ParticleSprite) + member);
        };
        const auto stride = static_cast<GLsizei>(sizeof(ParticleSprite));
        // The instance count restarts at 0 in each draw, so the batch's start goes into the
        // pointers. With first = 10 and 48 bytes a sprite, positions begin at byte 480 and
        // velocities at 492.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(ParticleSprite, position)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(ParticleSprite, velocity)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(ParticleSprite, color)));
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleSprite, size)));
        glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleSprite, spin)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
        ++draws;
        // Skipped looks hold no sprites, so first still matches the layout of upload_.
        first += count;
    }
    // Blending stays on, with the covering function in place for whatever is drawn next.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    return draws;
}

} // namespace rc
