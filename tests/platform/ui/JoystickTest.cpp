#include "UiFixture.h"

#include <cmath>

namespace rc::test {
namespace {

// A 200 x 200 joystick centred on the reference screen: radius 100 units, dead zone 0.1.
struct StickFixture : UiFixture {
    Joystick& stick;
    RectLayout& knob;
    StickFixture() : stick(makeStick()), knob(*stick.handle) {}
    Joystick& makeStick() {
        GameObject& o = image("JoyStick1", 540, 260, 200, 200).gameObject();
        o.setTag("JoyStick1");
        auto& j = o.addComponent<Joystick>();
        GameObject& k = world.createObject("knob", &o.transform());
        auto& r = k.addComponent<RectLayout>();
        r.size = {60, 60};
        k.addComponent<Image>();
        j.handle = &r;
        return j;
    }
};

TEST(Joystick, DeflectionFollowsTheFinger) {
    struct Case {
        const char* name;
        Vec2 screen;
        Vec2 drag; // finger offset from the centre, screen pixels
        Vec2 expected;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"half right", {1280, 720}, {50, 0}, {0.5f, 0}},
        {"up on screen is +vertical", {1280, 720}, {0, -25}, {0, 0.25f}},
        {"past the rim right", {1280, 720}, {300, 0}, {1, 0}},
        {"past the rim left and down", {1280, 720}, {-400, 400}, {-d, -d}},
        {"past the rim, direction kept", {1280, 720}, {600, -800}, {0.6f, 0.8f}},
        {"inside the dead zone", {1280, 720}, {6, -6}, {0, 0}},
        {"just outside the dead zone", {1280, 720}, {0, 11}, {0, -0.11f}},
        {"the radius scales with the canvas", {2560, 1440}, {100, 0}, {0.5f, 0}},
        {"at the rim on a large screen", {2560, 1440}, {0, -200}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickFixture f;
        f.ui.setScreenSize(c.screen);
        Vec2 centre = c.screen * 0.5f;
        f.ui.pointerDown(4, centre + Vec2{1, 1}); // inside the dead zone: still 0
        EXPECT_EQ(f.stick.deflection(), (Vec2{0, 0}));
        f.ui.pointerMove(4, centre + c.drag);
        EXPECT_NEAR(f.stick.horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(f.stick.vertical(), c.expected.y, 1e-5f);
        // The knob follows, in canvas units (layout +y is down).
        EXPECT_NEAR(f.knob.offset.x, c.expected.x * 100, 1e-3f);
        EXPECT_NEAR(f.knob.offset.y, -c.expected.y * 100, 1e-3f);
        f.ui.pointerUp(4, centre + c.drag);
        EXPECT_EQ(f.stick.deflection(), (Vec2{0, 0}));
        EXPECT_EQ(f.knob.offset, (Vec2{0, 0}));
    }
}

TEST(Joystick, AFingerThatStartsOnItKeepsItUntilLifted) {
    StickFixture f;
    Button& fire = f.button("FireButton", 1000, 500, 200, 200);
    f.ui.pointerDown(0, {640, 360});
    f.ui.pointerMove(0, {1100, 600}); // far off, over the fire button
    EXPECT_FLOAT_EQ(f.stick.horizontal(), 460 / std::hypot(460.0f, 240.0f));
    EXPECT_FALSE(fire.isPressed());

    // A second finger presses the fire button meanwhile; the stick goes on.
    f.press({1100, 600}, 1);
    EXPECT_EQ(f.counter->calls, (std::vector<std::string>{"FireButton"}));
    EXPECT_GT(f.stick.horizontal(), 0.8f);

    f.ui.pointerUp(0, {1100, 600}); // lifting over the button does not click it
    EXPECT_EQ(f.counter->calls.size(), 1u);
    EXPECT_EQ(f.stick.deflection(), (Vec2{0, 0}));

    // A finger that starts elsewhere and slides onto the stick does not drive it.
    f.ui.pointerDown(2, {100, 100});
    f.ui.pointerMove(2, {700, 360});
    EXPECT_EQ(f.stick.deflection(), (Vec2{0, 0}));
}

TEST(Joystick, HiddenOrSwitchedOffItDoesNotDrive) {
    StickFixture f;
    f.stick.gameObject().getComponent<Image>()->setEnabled(
        false); // the game takes the controls away
    f.stick.handle->gameObject().getComponent<Image>()->setEnabled(false);
    f.ui.pointerDown(0, {640, 360});
    f.ui.pointerMove(0, {740, 360});
    EXPECT_EQ(f.stick.deflection(), (Vec2{0, 0}));
    EXPECT_TRUE(f.input.worldPressDown());
    f.ui.pointerUp(0, {740, 360});

    f.stick.gameObject().getComponent<Image>()->setEnabled(true);
    f.ui.pointerDown(0, {640, 360});
    f.ui.pointerMove(0, {740, 360});
    EXPECT_FLOAT_EQ(f.stick.horizontal(), 1);
    f.stick.gameObject().setActive(false); // deactivated mid-drag: back to 0, and stays there
    EXPECT_EQ(f.stick.deflection(), (Vec2{0, 0}));
    f.ui.pointerMove(0, {700, 360});
    EXPECT_EQ(f.stick.deflection(), (Vec2{0, 0}));
}

TEST(Joystick, ItFeedsTheStandardAxesItNames) {
    StickFixture f;
    f.stick.horizontalAxis = "Horizontal";
    f.stick.verticalAxis = "Vertical";
    f.input.setAxis("Horizontal", 0.2f); // a key held meanwhile
    f.ui.pointerDown(0, {640, 360});
    f.ui.pointerMove(0, {690, 335});
    EXPECT_FLOAT_EQ(f.input.getAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(f.input.getAxis("Vertical"), 0.25f);
    f.ui.pointerUp(0, {690, 335});
    EXPECT_FLOAT_EQ(f.input.getAxis("Horizontal"), 0.2f); // the key's share is left
    EXPECT_EQ(f.input.getAxis("Vertical"), 0.0f);

    f.ui.pointerDown(0, {640, 360});
    f.ui.pointerMove(0, {540, 360});
    EXPECT_FLOAT_EQ(f.input.getAxis("Horizontal"), -1);
    f.stick.gameObject().setActive(false); // the controls go away mid-drag: the car stops steering
    EXPECT_FLOAT_EQ(f.input.getAxis("Horizontal"), 0.2f);
}

TEST(Joystick, ScriptsSetItDirectly) {
    struct Case {
        Vec2 set, expected;
    };
    const Case cases[] = {
        {{0.4f, 0.2f}, {0.4f, 0.2f}}, {{-0.6f, 0}, {-0.6f, 0}}, {{3, -2}, {1, -1}}};
    StickFixture f;
    for (const Case& c : cases) {
        f.stick.setDeflection(c.set.x, c.set.y);
        f.world.advance(0.05);
        EXPECT_EQ(f.stick.deflection(), c.expected) << c.set; // held across frames
    }
}

} // namespace
} // namespace rc::test
