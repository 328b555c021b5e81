/*
 * Paints the sky behind a finished opaque scene with one screen-sized triangle, colouring each
 * pixel by the direction of its view ray. init must succeed before draw, and draw expects depth
 * testing to be on. Light values come through setSceneLight, so the horizon matches the fog.
 */
#include "render/SkyPainter.h"

#include "render/GlProgram.h"

#include <cmath>
#include <epoxy/gl.h>

namespace rc {

namespace {

// One triangle over the whole screen at the far plane; the view ray of each corner.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight; // scaled to the half-width of the view at distance 1
uniform vec3 uUp;    // scaled to the half-height
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vRay = uForward + uRight * corner.x + uUp * corner.y;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The square root lifts the blue quickly: a ray with y 0.25 is already halfway to the zenith
// colour. Dividing by ray.y projects the ray onto a flat cloud layer, and the 0.02 limit keeps
// that division away from zero. The noise weights add up to 1. For the sun, the power of 400 draws
// the small disc and the power of 12 the wide glow.
const char* kSkyFragment = R"(
uniform vec3 uZenith;
uniform float uSeconds;
in vec3 vRay;
out vec4 fragColor;
float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
    vec3 ray = normalize(vRay);
    float up = max(ray.y, 0.0);
    vec3 sky = mix(uFogColor, uZenith, sqrt(up));
    // Clouds on a plane above the city, thinning out towards the horizon.
    if (ray.y > 0.02) {
        vec2 p = ray.xz / ray.y * 0.9 + vec2(uSeconds * 0.01, 0.0);
        float c = noise(p) * 0.6 + noise(p * 2.3 + 7.0) * 0.3 + noise(p * 5.1 + 3.0) * 0.1;
        c = smoothstep(0.5, 0.8, c) * smoothstep(0.02, 0.25, ray.y);
        sky = mix(sky, mix(uFogColor, vec3(1.0), 0.7), c * 0.8);
    }
    float toSun = max(dot(ray, -uSunDir), 0.0);
    sky += uSunColor * (pow(toSun, 400.0) * 2.0 + pow(toSun, 12.0) * 0.25);
    fragColor = vec4(sky, 1.0);
}
)";

} // namespace

SkyPainter::~SkyPainter() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    if (vao_ != 0) {
        glDeleteVertexArrays(1, &vao_);
    }
}

bool SkyPainter::init(std::string& error) {
    program_ = linkProgram(
        kSkyVertex, std::string("#version 330 core\n") + kSceneLightGlsl + kSkyFragment, error);
    if (program_ == 0) {
        return false;
    }
    // Stays empty, but the core profile refuses to draw without a bound vertex array.
    glGenVertexArrays(1, &vao_);
    return true;
}

void SkyPainter::draw(const SceneLight& light, Quat rotation, float fovDeg, float aspect,
                      double seconds) {
    const float halfHeight = std::tan(fovDeg * kDegToRad * 0.5f);
    const Vec3 forward = rotation * Vec3::forward();
    // right and up carry the view's half size at distance 1: 60 degrees at 16:9 gives lengths of
    // about 1.03 and 0.58.
    const Vec3 right = rotation * Vec3::right() * (halfHeight * aspect);
    const Vec3 up = rotation * Vec3::up() * halfHeight;
    glUseProgram(program_);
    // The eye can be zero because the sky shader works from directions alone.
    setSceneLight(program_, light, Vec3::zero());
    glUniform3f(uniformLocation(program_, "uForward"), forward.x, forward.y, forward.z);
    glUniform3f(uniformLocation(program_, "uRight"), right.x, right.y, right.z);
    glUniform3f(uniformLocation(program_, "uUp"), up.x, up.y, up.z);
    glUniform3f(uniformLocation(program_, "uZenith"), light.zenith.r, light.zenith.g,
                light.zenith.b);
    // Wrapped so the clouds' offset keeps its float precision in a long session.
    glUniform1f(uniformLocation(program_, "uSeconds"),
                static_cast<float>(std::fmod(seconds, 3600.0)));
    // The triangle lies at depth 1, equal to the cleared buffer, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    // The corners are made from gl_VertexID: (-1, -1), (3, -1) and (-1, 3), a triangle that covers
    // the screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Puts back the depth state that Renderer::draw set before the call.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace rc
