/*
 * Supplies one set of light values and the GLSL that uses them, so shaders built from it shade and
 * fog alike. setSceneLight copies a SceneLight into the uniforms that kSceneLightGlsl declares.
 */
#include "render/SceneLight.h"

#include "render/GlProgram.h"

#include <epoxy/gl.h>

namespace rc {

SceneLight daylight() {
    SceneLight l;
    // Normalized because sunlit uses the dot product with it directly as brightness.
    l.sunDirection = Vec3{0.35f, -0.85f, 0.4f}.normalized();
    l.sun = {1.0f, 0.92f, 0.78f, 1};
    l.skyAmbient = {0.42f, 0.48f, 0.6f, 1};
    l.groundAmbient = {0.24f, 0.21f, 0.18f, 1};
    l.zenith = {0.22f, 0.42f, 0.75f, 1};
    l.horizon = {0.68f, 0.76f, 0.84f, 1};
    // At 100 m the exponent is 0.6 squared, so 1 - exp(-0.36) gives about 30% fog.
    l.fogDensity = 0.006f;
    return l;
}

const char* const kSceneLightGlsl = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
vec3 sunlit(vec3 albedo, vec3 normal, float inLight) {
    float facing = max(dot(normal, -uSunDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * normal.y);
    return albedo * (ambient + uSunColor * facing * inLight);
}
float fogAmount(vec3 world) {
    float d = length(world - uEye) * uFogDensity;
    return clamp(1.0 - exp(-d * d), 0.0, 1.0);
}
vec3 fogged(vec3 colour, vec3 world) {
    return mix(colour, uFogColor, fogAmount(world));
}
)";

// The program must be in use, since glUniform calls write to the current one. The zenith colour is
// not sent; the sky painter sets it itself.
void setSceneLight(unsigned program, const SceneLight& light, Vec3 eye) {
    auto rgb = [program](const char* name, const Color& c) {
        glUniform3f(uniformLocation(program, name), c.r, c.g, c.b);
    };
    glUniform3f(uniformLocation(program, "uSunDir"), light.sunDirection.x, light.sunDirection.y,
                light.sunDirection.z);
    rgb("uSunColor", light.sun);
    rgb("uSkyAmbient", light.skyAmbient);
    rgb("uGroundAmbient", light.groundAmbient);
    rgb("uFogColor", light.horizon);
    glUniform1f(uniformLocation(program, "uFogDensity"), light.fogDensity);
    glUniform3f(uniformLocation(program, "uEye"), eye.x, eye.y, eye.z);
}

} // namespace rc
