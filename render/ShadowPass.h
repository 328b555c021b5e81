#pragma once
// The sun's shadow map: a depth texture rendered from the light each frame, which the lit
// shaders (the shapes', the models') sample with a small filter through kShadowGlsl. Sized for
// the software renderers we test on.

#include "render/Matrix.h"

namespace rc {

// GLSL for a lit fragment shader, placed after kSceneLightGlsl (it reads uSunDir). Uniforms:
// uShadow, uShadows, uTexel. Function:
//   float inSunlight(vec4 lightClip, vec3 normal)  0 in the sun's shadow .. 1 in full sun, for
//                                                   a point at lightClip in the light's clip space
extern const char* const kShadowGlsl;

class ShadowPass {
public:
    explicit ShadowPass(int size = 1024);
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;
    ~ShadowPass();

    bool ready() const { return fbo_ != 0; }
    int size() const { return size_; }
    unsigned depthTexture() const { return texture_; }

    // The light's view-projection covering a box of halfExtent metres around focus.
    static Mat4 lightViewProjection(Vec3 focus, Vec3 lightDirection, float halfExtent);

    // Binds the map as the target (depth cleared); end() restores the default framebuffer.
    void begin();
    void end();

    // Binds the map to a texture unit and sets kShadowGlsl's uniforms on the program in use.
    void useForLighting(unsigned program, int unit) const;

private:
    int size_;
    unsigned fbo_ = 0;
    unsigned texture_ = 0;
};

} // namespace rc
