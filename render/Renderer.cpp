/*
 * Turns a snapshot of active objects into one frame of OpenGL drawing. gather makes an Item for
 * each enabled MeshRenderer, draw marks which Items the camera and the sun's shadow box can see,
 * and drawItems walks that same list up to three times: for the shadow map, the opaque pass and
 * the blended pass. The model, sky and particle painters run between those walks and share the GL
 * state, so their order matters. init must have succeeded before the first draw. project and
 * pixelsPerMetreAt answer from the view that the last draw saved.
 */
#include "render/Renderer.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/MeshRenderer.h"
#include "render/GlProgram.h"
#include "render/MeshCache.h"
#include "render/ModelPainter.h"
#include "render/ParticlePainter.h"
#include "render/ShadowPass.h"
#include "render/SkyPainter.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>

namespace rc {

namespace {

// vLight is the same world point in the sun's clip space, which inSunlight needs to look it up in
// the shadow map.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormal * aNormal;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Has no #version line because init puts it in front, followed by the light and shadow GLSL whose
// functions and uEye are used here. A normal is flipped only past -0.2, so one just over the edge
// of a curved shape (dot -0.1) keeps its side while a true back face (dot -0.9) turns to the eye.
const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < -0.2) n = -n; // the inside of an open shape
    fragColor = vec4(fogged(sunlit(uColor.rgb, n, inSunlight(vLight, n)), vWorld), uColor.a);
}
)";

// Reads the position from location 0 like the scene shader, so the same vertex arrays serve both
// passes.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Nothing to output: depth is written without the shader's help and the shadow framebuffer has no
// colour buffer.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Inverse transpose of the upper 3 x 3, column-major, for normals under non-uniform scale.
std::array<float, 9> normalMatrix(const Mat4& m) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A matrix squashed flat has no inverse; it gives all zeros here instead of dividing by zero.
    // For a scale of (2, 1, 1) det is 2 and the first entry becomes 1 * 0.5 = 0.5, which undoes
    // the stretch for normals.
    float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Cofactor matrix / det is the inverse transpose; stored column-major.
    return {(e * i - f * h) * inv,  -(b * i - c * h) * inv, (b * f - c * e) * inv,
            -(d * i - f * g) * inv, (a * i - c * g) * inv,  -(a * f - c * d) * inv,
            (d * h - e * g) * inv,  -(a * h - b * g) * inv, (a * e - b * d) * inv};
}

bool contains(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

} // namespace

void SceneSnapshot::collect(const World& world) {
    objects.clear();
    std::vector<GameObject*> stack;
    // Pushed in reverse because the stack pops the last one first: roots, and children below, come
    // out in their own order.
    for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) {
        stack.push_back(*it);
    }
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here also drops the whole subtree, since the children are not pushed.
        if (!o->activeInHierarchy() || o->isDestroying()) {
            continue;
        }
        objects.push_back(o);
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->gameObject());
        }
    }
}

// The first matching word wins and case counts, so "RunAttack" bobs and does not spin. A state
// that matches nothing keeps the default pose.
AnimationPose poseFor(const std::string& state, double stateTime) {
    auto t = static_cast<float>(stateTime);
    AnimationPose p;
    if (contains(state, "Run") || contains(state, "Walk") || contains(state, "run")) {
        // The absolute sine bobs twice for each full sway of the roll: about every 0.35 s against
        // 0.7 s.
        p.offset.y = 0.08f * std::fabs(std::sin(t * 9.0f));
        p.rotation.z = 3.0f * std::sin(t * 9.0f);
    } else if (contains(state, "Combo") || contains(state, "Attack") || contains(state, "Spin")) {
        // Two turns a second: at 0.75 s the angle is 540, wrapped to 180 degrees.
        p.rotation.y = std::fmod(t * 720.0f, 360.0f);
    } else if (contains(state, "Hit") || contains(state, "hit") || contains(state, "Damage")) {
        // Starts at the full 15 degree tilt and rocks back to rest; after one second less than 2%
        // of the swing is left.
        p.rotation.x = -15.0f * std::exp(-t * 4.0f) * std::cos(t * 12.0f);
    } else if (contains(state, "Jump")) {
        // One arc of 0.8 s, 0.6 high at 0.4 s. The clamped time keeps the shape on the ground
        // afterwards, and the max removes a tiny negative sine from rounding.
        p.offset.y = std::max(0.0f, std::sin(std::min(t, 0.8f) / 0.8f * kPi)) * 0.6f;
    } else if (contains(state, "Die") || contains(state, "Death") || contains(state, "Dead")) {
        // Reaches -45 degrees at 0.3 s and stays at -90 from 0.6 s on.
        p.rotation.x = -90.0f * std::min(t / 0.6f, 1.0f);
    } else if (contains(state, "Shoot") || contains(state, "Fire")) {
        p.offset.z = -0.05f * std::fabs(std::sin(t * 25.0f));
    }
    return p;
}

// One shape to draw, rebuilt each frame. The mesh is borrowed from meshes_, and the two visibility
// flags stay true until draw tests the sphere.
struct Renderer::Item {
    Mat4 model;
    Color color;
    const GpuMesh* mesh;
    bool castShadows;
    Vec3 center;          // of a sphere round the shape, world space
    float radius = 0;
    bool inView = true;   // touches the camera's frustum
    bool inShadow = true; // touches the sun's shadow box
};

Renderer::Renderer(std::filesystem::path modelsFolder, ModelLibrary::Reporter report)
    : models_(std::make_unique<ModelPainter>(std::move(modelsFolder), std::move(report))),
      light_(daylight()) {}

// The painters release GL objects, so the context must still be current here. After a failed init
// some pointers are null and programs 0, which this allows for.
Renderer::~Renderer() {
    shadow_.reset();
    meshes_.reset();
    sky_.reset();
    particles_.reset();
    models_.reset();
    for (unsigned p : {sceneProgram_, depthProgram_}) {
        if (p != 0) {
            glDeleteProgram(p);
        }
    }
}

bool Renderer::init(std::string& error) {
    sceneProgram_ = linkProgram(
        kSceneVertex,
        std::string("#version 330 core\n") + kSceneLightGlsl + kShadowGlsl + kSceneFragment, error);
    // Skipped when the scene program failed, so that error keeps the first reason.
    depthProgram_ = sceneProgram_ ? linkProgram(kDepthVertex, kDepthFragment, error) : 0;
    sky_ = std::make_unique<SkyPainter>();
    particles_ = std::make_unique<ParticlePainter>();
    // Stops at the first failure. meshes_ and shadow_ are then never made, which is why draw must
    // not follow a false result.
    if (!depthProgram_ || !sky_->init(error) || !particles_->init(error) || !models_->init(error)) {
        return false;
    }
    meshes_ = std::make_unique<MeshCache>();
    shadow_ = std::make_unique<ShadowPass>(1024);
    return true;
}

void Renderer::gather(const SceneSnapshot& scene, std::vector<Item>& items) const {
    for (GameObject* o : scene.objects) {
        for (const MeshRenderer* r : o->getComponents<MeshRenderer>()) {
            if (!r->enabled()) {
                continue;
            }
            const Transform& t = o->transform();
            Mat4 pose;
            // The animator may sit on a parent, but the pose moves each shape about its own
            // object's origin.
            if (const Animator* a = o->getComponentInParent<Animator>(); a && a->enabled()) {
                AnimationPose p = poseFor(a->currentState(), a->stateTime());
                pose = Mat4::translation(p.offset) * Mat4::rotation(Quat::euler(p.rotation));
            }
            Vec3 shapeSize = r->size;
            float capsuleHeight = 2;
            if (r->shape == MeshShape::Sphere) {
                shapeSize = Vec3{r->size.x, r->size.x, r->size.x};
            } else if (r->shape == MeshShape::Capsule || r->shape == MeshShape::Cylinder) {
                shapeSize = Vec3{r->size.x, r->size.y, r->size.x};
                Vec3 ls = t.lossyScale();
                float across = std::fabs(r->size.x * ls.x);
                // Height measured in widths after scaling: a size of 0.5 by 1 under unit scale
                // gives 2. A width near zero falls back to 2 instead of dividing by it.
                capsuleHeight = across > 1e-4f ? std::fabs(r->size.y * ls.y) / across : 2;
            } else if (r->shape == MeshShape::Plane) {
                // size.y is ignored for a plane; 1 keeps the matrix invertible for normalMatrix.
                shapeSize = Vec3{r->size.x, 1, r->size.z};
            }
            Item item;
            // Read from right to left: size the mesh, shift it by its offset, pose it, then apply
            // the object's scale, rotation and position. The pose comes before the scale, so a hop
            // of 0.6 on an object scaled by 2 rises 1.2.
            item.model = Mat4::translation(t.position()) * Mat4::rotation(t.rotation()) *
                         Mat4::scaling(t.lossyScale()) * pose * Mat4::translation(r->offset) *
                         Mat4::scaling(shapeSize);
            item.color = r->color;
            item.mesh = &meshes_->get(r->shape, capsuleHeight);
            item.castShadows = r->castShadows && r->shape != MeshShape::Plane;
            // The meshes fit in a unit cube (a capsule is capsuleHeight long): a sphere of half
            // the cube's diagonal, scaled by the longest axis of the model matrix.
            float longest = 0;
            for (int col = 0; col < 3; ++col) {
                Vec3 axis{item.model.at(0, col), item.model.at(1, col), item.model.at(2, col)};
                longest = std::max(longest, axis.magnitude());
            }
            item.center = item.model.transformPoint(Vec3::zero());
            // 0.8661 is half the square root of 3, rounded up so the sphere never falls short of
            // the cube's corners. A cube stretched to (1, 3, 1) gets a radius of about 2.6.
            item.radius = 0.8661f * longest * std::max(1.0f, capsuleHeight * 0.5f);
            items.push_back(item);
        }
    }
}

// The matching program must be in use already with its per-frame uniforms set. transparent is
// ignored in the shadow pass.
void Renderer::drawItems(const std::vector<Item>& items, bool shadowPass, bool transparent) {
    unsigned program = shadowPass ? depthProgram_ : sceneProgram_;
    GLint model = uniformLocation(program, "uModel");
    GLint normal = uniformLocation(program, "uNormal");
    GLint color = uniformLocation(program, "uColor");
    for (const Item& it : items) {
        // Alpha picks the pass: 1 is opaque, 0.7 is blended yet still casts a full shadow, 0.3 is
        // blended and casts none.
        if (shadowPass ? !it.castShadows || it.color.a < 0.5f || !it.inShadow
                       : (it.color.a < 0.999f) != transparent || !it.inView) {
            continue;
        }
        glUniformMatrix4fv(model, 1, GL_FALSE, it.model.data());
        if (!shadowPass) {
            auto n = normalMatrix(it.model);
            glUniformMatrix3fv(normal, 1, GL_FALSE, n.data());
            glUniform4f(color, it.color.r, it.color.g, it.color.b, it.color.a);
        }
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        shapeTriangles_ += it.mesh->indexCount / 3;
    }
    glBindVertexArray(0);
}

void Renderer::draw(const World& world, const SceneSnapshot& scene, Vec2 viewport) {
    drawCalls_ = 0;
    shapeTriangles_ = 0;
    viewport_ = viewport;
    float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
    float fov = 60, nearPlane = 0.3f, farPlane = 1000;
    Quat rot = Quat::euler(30, 0, 0);
    eye_ = Vec3{0, 10, -17};
    if (const Camera* cam = Camera::main(world)) {
        fov = cam->fieldOfView;
        nearPlane = cam->nearClipPlane;
        farPlane = cam->farClipPlane;
        eye_ = cam->gameObject().transform().position();
        rot = cam->gameObject().transform().rotation();
    }
    viewProj_ = Mat4::perspective(fov, aspect, nearPlane, farPlane) * Mat4::view(eye_, rot);
    // Pixels covered by one unit at depth 1: a 720 pixel high view at 60 degrees gives 360 /
    // 0.577, about 624.
    focalPixels_ = viewport.y * 0.5f / std::tan(fov * kDegToRad * 0.5f);

    std::vector<Item> items;
    gather(scene, items);

    // The shadow box is centred 18 units ahead of the eye, so its area goes to what is in view
    // rather than behind the camera.
    Vec3 focus = eye_ + (rot * Vec3::forward()) * 18.0f;
    lightViewProj_ = ShadowPass::lightViewProjection(focus, light_.sunDirection, 35);
    // Shapes outside the view (or the shadow box) cost a draw call and show nothing.
    for (Item& it : items) {
        it.inView = sphereInFrustum(viewProj_, it.center, it.radius);
        it.inShadow = sphereInFrustum(lightViewProj_, it.center, it.radius);
    }
    models_->prepare(world, scene, viewProj_, lightViewProj_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Open shapes show their inside, which the scene shader lights by flipping the normal.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (shadow_->ready()) {
        shadow_->begin();
        glUseProgram(depthProgram_);
        glUniformMatrix4fv(uniformLocation(depthProgram_, "uLightViewProj"), 1, GL_FALSE,
                           lightViewProj_.data());
        // Pushes the stored depth slightly away from the sun so lit surfaces do not shadow
        // themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        drawItems(items, true, false);
        drawCalls_ += models_->drawShadows(lightViewProj_);
        glDisable(GL_POLYGON_OFFSET_FILL);
        shadow_->end();
    }

    // The shadow pass left the viewport at the map's size.
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    glClear(GL_DEPTH_BUFFER_BIT); // the sky paints every pixel the scene leaves

    glUseProgram(sceneProgram_);
    glUniformMatrix4fv(uniformLocation(sceneProgram_, "uViewProj"), 1, GL_FALSE, viewProj_.data());
    glUniformMatrix4fv(uniformLocation(sceneProgram_, "uLightViewProj"), 1, GL_FALSE,
                       lightViewProj_.data());
    setSceneLight(sceneProgram_, light_, eye_);
    // Needed even without a shadow map: it sets the flag that makes the shader treat everything as
    // sunlit.
    shadow_->useForLighting(sceneProgram_, 0);
    drawItems(items, false, false);
    drawCalls_ += models_->drawLit(false, light_, eye_, viewProj_, lightViewProj_, *shadow_);
    // After the opaque shapes, so the depth test limits the sky to pixels they left empty, and
    // before the blended ones, which need it behind them.
    sky_->draw(light_, rot, fov, aspect, world.time());
    ++drawCalls_;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by opaque ones but do not hide one another.
    glDepthMask(GL_FALSE);
    // The sky switched programs; the uniforms set above are kept by the program and still hold.
    glUseProgram(sceneProgram_);
    drawItems(items, false, true);
    drawCalls_ += models_->drawLit(true, light_, eye_, viewProj_, lightViewProj_, *shadow_);
    drawCalls_ += particles_->draw(scene, light_, viewProj_, eye_, rot, fov);
    // Must be restored, because glClear leaves the depth buffer untouched while depth writes are
    // off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

long Renderer::triangles() const {
    return shapeTriangles_ + models_->triangles();
}

std::optional<Vec2> Renderer::project(Vec3 world) const {
    auto c = viewProj_.transform4(world);
    // c[3] is the depth in front of the eye; at or behind it the division would blow up or mirror
    // the point.
    if (c[3] <= 1e-4f) {
        return std::nullopt;
    }
    float x = c[0] / c[3], y = c[1] / c[3];
    // Maps -1..1 to pixels with y turned downwards: (0, 0.5) in an 800 x 600 view lands on (400,
    // 150). Points outside the view are returned too, with coordinates beyond its edges.
    return Vec2{(x * 0.5f + 0.5f) * viewport_.x, (0.5f - y * 0.5f) * viewport_.y};
}

float Renderer::pixelsPerMetreAt(Vec3 world) const {
    auto c = viewProj_.transform4(world);
    // The result is pixels per world unit: with a focal length of 624, a point 10 units deep gives
    // 62.4. Zero means the point is not in front of the eye.
    return c[3] > 1e-4f ? focalPixels_ / c[3] : 0;
}

} // namespace rc
