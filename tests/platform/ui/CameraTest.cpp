/*
 * Checks how a Camera turns pixels into world rays and back, and which camera a World reports as
 * the main one. Each test builds its own World, so no camera or tag carries over. The two
 * projection tests move the camera off the origin and turn it, so a result that ignored position
 * or rotation would not match. The screen size comes either from the UISystem in the world or from
 * an explicit argument, and both forms are used.
 */
#include "platform/ui/Camera.h"

#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

#include <cmath>
#include <gtest/gtest.h>

namespace rc {
namespace {

TEST(Camera, ScreenPointToRayMatchesAPerspectiveView) {
    World world;
    // The one-argument screenPointToRay used below is given no screen size, so the loop sets it on
    // this system before each ray.
    auto& ui = world.addSystem<UISystem>(world);
    GameObject& o = world.createObject("Main Camera");
    o.transform().setPosition({1, 2, 3});
    o.transform().setRotation(Quat::euler(10, 30, 0));
    auto& cam = o.addComponent<Camera>();
    cam.fieldOfView = 60;
    const Vec3 fwd = o.transform().forward(), up = o.transform().up(),
               right = o.transform().right();

    // Pixels count down from the top edge, while local.y points up: pixel y 0 expects +t.
    struct Case {
        const char* name;
        Vec2 screen, px;
        Vec3 local; // expected direction in the camera's frame, before normalising
    };
    // Half of the 60 degree vertical field of view. One unit ahead the view reaches t, about
    // 0.577, up and down, and t * 16 / 9, about 1.026, sideways on a 1280 x 720 screen.
    const float t = std::tan(30 * kDegToRad);
    const Case cases[] = {
        {"centre is forward", {1280, 720}, {640, 360}, {0, 0, 1}},
        {"top edge: half the vertical fov up", {1280, 720}, {640, 0}, {0, t, 1}},
        {"bottom edge", {1280, 720}, {640, 720}, {0, -t, 1}},
        {"right edge: widened by the aspect", {1280, 720}, {1280, 360}, {t * 16 / 9, 0, 1}},
        {"top-left corner", {1000, 1000}, {0, 0}, {-t, t, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.setScreenSize(c.screen);
        Ray r = cam.screenPointToRay(c.px);
        Vec3 expected = (right * c.local.x + up * c.local.y + fwd * c.local.z).normalized();
        EXPECT_TRUE(nearlyEqual(r.direction, expected)) << r.direction << " vs " << expected;
        EXPECT_NEAR(r.direction.magnitude(), 1, 1e-5f);
        // The ray starts on the near plane.
        EXPECT_NEAR(dot(r.origin - Vec3{1, 2, 3}, fwd), cam.nearClipPlane, 1e-5f);
    }
}

// A point along the ray through a pixel shows at that pixel, as far ahead as it lies; a point
// behind the camera has a negative depth.
TEST(Camera, WorldToScreenPointUndoesScreenPointToRay) {
    World world;
    GameObject& o = world.createObject("Main Camera");
    o.transform().setPosition({1, 2, 3});
    o.transform().setRotation(Quat::euler(10, 30, 0));
    auto& cam = o.addComponent<Camera>();
    cam.fieldOfView = 50;
    // This world has no UISystem, so the size is passed to both conversions.
    const Vec2 screen{1280, 720};
    for (const Vec2 px : {Vec2{640, 360}, Vec2{0, 0}, Vec2{1280, 720}, Vec2{100, 600}}) {
        const Ray r = cam.screenPointToRay(px, screen);
        const Vec3 point = r.origin + r.direction * 20;
        const Vec3 shown = cam.worldToScreenPoint(point, screen);
        EXPECT_NEAR(shown.x, px.x, 1e-2f);
        EXPECT_NEAR(shown.y, px.y, 1e-2f);
        // Depth is measured from the camera's position along its forward axis, not along the ray
        // or from the near plane. For a corner pixel it is therefore not simply near plane plus
        // 20.
        EXPECT_NEAR(shown.z, dot(point - Vec3{1, 2, 3}, o.transform().forward()), 1e-3f);
    }
    EXPECT_LT(cam.worldToScreenPoint(Vec3{1, 2, 3} - o.transform().forward() * 5, screen).z, 0);
}

// Candidates are added one at a time: an untagged camera, a tagged but disabled one, then one that
// qualifies. Once that one's object goes inactive the answer is null again, with no fallback to
// the other two.
TEST(Camera, TheMainCameraIsTheFirstActiveEnabledTaggedOne) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    world.createObject("untagged").addComponent<Camera>();
    GameObject& off = world.createObject("off");
    off.setTag("MainCamera");
    off.addComponent<Camera>().setEnabled(false);
    GameObject& on = world.createObject("on");
    on.setTag("MainCamera");
    auto& cam = on.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &cam);
    on.setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

} // namespace
} // namespace rc
