#pragma once
// The sky behind the scene: a gradient from the horizon's colour (which the fog shares, so
// far things melt into it) up to the zenith, the sun's disc and glow where the light comes
// from, and a thin layer of drifting clouds, all worked out per pixel from the view ray; no
// texture. It fills only what the scene left empty: drawn after the opaque shapes, at the
// far plane, with the depth test.

#include "render/Matrix.h"
#include "render/SceneLight.h"

#include <string>

namespace rc {

class SkyPainter {
public:
    SkyPainter() = default;
    SkyPainter(const SkyPainter&) = delete;
    SkyPainter& operator=(const SkyPainter&) = delete;
    ~SkyPainter();

    bool init(std::string& error);

    // The view of an eye turned by rotation, with a vertical field of view in degrees.
    // seconds drifts the clouds.
    void draw(const SceneLight& light, Quat rotation, float fovDeg, float aspect, double seconds);

private:
    unsigned program_ = 0;
    unsigned vao_ = 0; // the triangle's corners come from gl_VertexID
};

} // namespace rc
