#pragma once
// The sun's shadow map: a depth texture rendered from the light each frame, which the scene
// shader samples with a small filter. Sized for the software renderers we test on.

#include "render/Matrix.h"

namespace rc {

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

private:
    int size_;
    unsigned fbo_ = 0;
    unsigned texture_ = 0;
};

} // namespace rc
