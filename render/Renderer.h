#pragma once
// Draws the 3D scene: every active, enabled ModelReference as its model, posed by its
// animation (ModelPainter.h), and every MeshRenderer as its shape, lit by one sun with a
// shadow map and a sky/ground ambient, faded into fog with distance (SceneLight.h); the sky
// behind them (SkyPainter.h); the particles of every particle system (ParticlePainter.h). The
// view is the main camera's (Camera.h), or a default view over the origin when the scene has
// none. On a shape the animation state in play shows as a simple motion (a bob while running,
// a spin on a combo, a tilt on a hit, a hop on a jump, lying down on death).
//
// The renderer only reads the world.

#include "platform/core/World.h"
#include "platform/input/Vec2.h"
#include "platform/ui/Color.h"
#include "render/Matrix.h"
#include "render/ModelLibrary.h"
#include "render/SceneLight.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rc {

class MeshCache;
class MeshRenderer;
class ModelPainter;
class ParticlePainter;
class ShadowPass;
class SkyPainter;
class Animator;

// The active objects of the scene, gathered once a frame for every painter.
struct SceneSnapshot {
    std::vector<GameObject*> objects; // active in the hierarchy, depth first
    void collect(const World& world);
};

// What the animation state does to a shape, in its object's frame.
struct AnimationPose {
    Vec3 offset;   // metres
    Vec3 rotation; // Euler degrees
};
AnimationPose poseFor(const std::string& state, double stateTime);

class Renderer {
public:
    // The models (ModelReference) come from modelsFolder (assets/models); report hears of the
    // names it cannot draw.
    explicit Renderer(std::filesystem::path modelsFolder = {}, ModelLibrary::Reporter report = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders; false with a reason when the GL context cannot run them.
    bool init(std::string& error);

    // Draws into the current framebuffer of the given size in pixels.
    void draw(const World& world, const SceneSnapshot& scene, Vec2 viewport);

    // A world point on screen (pixels, top-left origin) with the last frame's view; nothing
    // when it is behind the camera.
    std::optional<Vec2> project(Vec3 world) const;
    // World units per pixel at a point's depth (for sizing text in the world).
    float pixelsPerMetreAt(Vec3 world) const;
    Vec3 eyePosition() const { return eye_; }

    int drawCalls() const { return drawCalls_; }
    long triangles() const;
    const ModelPainter& models() const { return *models_; }

private:
    struct Item;
    void gather(const SceneSnapshot& scene, std::vector<Item>& items) const;
    void drawItems(const std::vector<Item>& items, bool shadowPass, bool transparent);

    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<ShadowPass> shadow_;
    std::unique_ptr<SkyPainter> sky_;
    std::unique_ptr<ParticlePainter> particles_;
    std::unique_ptr<ModelPainter> models_;
    long shapeTriangles_ = 0;
    unsigned sceneProgram_ = 0, depthProgram_ = 0;
    Mat4 viewProj_, lightViewProj_;
    Vec3 eye_;
    Vec2 viewport_{1, 1};
    float focalPixels_ = 1; // pixels per unit at depth 1
    SceneLight light_;
    int drawCalls_ = 0;
};

} // namespace rc
