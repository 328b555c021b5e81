#pragma once
// Draws the live particles of every particle system in the scene as camera-facing sprites,
// each in its system's look (drawn by the shader: no texture), colour and size for its age.
// One instanced draw per look for the whole scene, however many systems there are: the sprites
// that cover what is behind them (smoke, snow) first, back to front, then those that add
// light (fire, sparks, flashes, magic). A sprite right in front of the eye is drawn no taller
// than a third of the screen and fades out as it reaches the eye, so that a fireball at the
// camera neither fills the screen nor costs the software renderer a screenful of blending per
// particle. The particles are read, never changed.

#include "platform/physics/ParticleSystem.h"
#include "render/Matrix.h"
#include "render/SceneLight.h"

#include <array>
#include <string>
#include <vector>

namespace rc {

struct SceneSnapshot;

// One particle as the shader takes it.
struct ParticleSprite {
    Vec3 position;
    Vec3 velocity; // a spark is drawn stretched along it
    Color color;
    float size = 0; // metres across
    float spin = 0; // radians
};

class ParticlePainter {
public:
    ParticlePainter() = default;
    ParticlePainter(const ParticlePainter&) = delete;
    ParticlePainter& operator=(const ParticlePainter&) = delete;
    ~ParticlePainter();

    bool init(std::string& error);

    // Draws with the depth test on and depth writes off for the view of an eye turned by
    // viewRotation, with a vertical field of view in degrees; returns the draw calls made.
    int draw(const SceneSnapshot& scene, const SceneLight& light, const Mat4& viewProj, Vec3 eye,
             Quat viewRotation, float fovDeg);

private:
    static constexpr std::size_t kLooks = EnumNames<ParticleLook>::names.size();
    std::array<std::vector<ParticleSprite>, kLooks> batches_;
    std::vector<ParticleSprite> upload_;
    unsigned program_ = 0, vao_ = 0, cornerBuffer_ = 0, spriteBuffer_ = 0;
};

} // namespace rc
