/*
 * Checks where UI rectangles land on the screen, how an image's fill is limited and applied, and
 * what the UISystem draws in which order. Most tests use UiFixture, whose canvas has a 1280 x 720
 * reference size, and compare results in screen pixels with y pointing down. Sizes, anchors and
 * active flags are changed on live objects and read back at once, so layout and draw list must
 * follow the current state without a world update in between.
 */
#include "UiFixture.h"

#include "platform/core/Registry.h"

#include <cmath>

namespace rc::test {
namespace {

// One set of objects is laid out at four screen sizes in turn, so a rectangle kept from the
// previous size would fail the next case.
TEST(Canvas, ScalesToTheScreenAsDocumented) {
    struct Case {
        Vec2 screen;
        float factor;
        Rect centred, topRight, stretched;
    };
    // Edges are scaled canvas units. At 2560 x 1440 the factor is 2, so the centred 100 x 100 box
    // is 200 wide and starts at 1280 - 100 = 1180, and the top right box starts at 2560 - 20 - 400
    // = 2140.
    const Case cases[] = {
        {{1280, 720}, 1, {590, 310, 100, 100}, {1070, 10, 200, 50}, {10, 10, 1260, 700}},
        {{2560, 1440}, 2, {1180, 620, 200, 200}, {2140, 20, 400, 100}, {20, 20, 2520, 1400}},
        // Taller than the reference: factor 1 by width, the canvas grows to 1024 units high.
        {{1280, 1024}, 1, {590, 462, 100, 100}, {1070, 10, 200, 50}, {10, 10, 1260, 1004}},
        // Narrower: factor 0.5 by width, the canvas is 1280 x 1440 units.
        {{640, 720}, 0.5f, {295, 335, 50, 50}, {535, 5, 100, 25}, {5, 5, 630, 710}},
    };
    UiFixture f;
    GameObject& centred = f.world.createObject("centred", &f.canvasObject.transform());
    centred.addComponent<RectLayout>(); // defaults: centred, 100 x 100
    GameObject& topRight = f.world.createObject("topRight", &f.canvasObject.transform());
    auto& tr = topRight.addComponent<RectLayout>();
    // With y pointing down, (1, 0) is the top right corner. Using it as the pivot too makes the
    // offset run from the parent's corner to the box's own corner, 10 in and 10 down.
    tr.anchorMin = tr.anchorMax = tr.pivot = {1, 0};
    tr.offset = {-10, 10};
    tr.size = {200, 50};
    GameObject& stretched = f.world.createObject("stretched", &f.canvasObject.transform());
    auto& st = stretched.addComponent<RectLayout>();
    st.anchorMin = {0, 0};
    st.anchorMax = {1, 1};
    // With the anchors spread over the parent, size is added to the parent's extent instead of
    // being the extent. Minus 20 around the centred pivot leaves a margin of 10 on each side.
    st.size = {-20, -20};

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen);
        f.ui.setScreenSize(c.screen);
        EXPECT_FLOAT_EQ(f.canvas.scaleFactor(c.screen), c.factor);
        EXPECT_EQ(f.ui.layoutOf(centred)->rect, c.centred);
        EXPECT_EQ(f.ui.layoutOf(topRight)->rect, c.topRight);
        EXPECT_EQ(f.ui.layoutOf(stretched)->rect, c.stretched);
        EXPECT_EQ(f.ui.layoutOf(centred)->scale, (Vec2{c.factor, c.factor}));
    }
}

TEST(Canvas, LocalScaleShrinksARectAndWhatIsUnderIt) {
    // A health bar: a 200 x 20 back, and a front filling it from the left, scaled to 25 %.
    UiFixture f;
    GameObject& back = f.place("back", 100, 100, 200, 20);
    GameObject& front = f.world.createObject("front", &back.transform());
    auto& r = front.addComponent<RectLayout>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    // Scaling happens around the pivot, so the left edge stays at 100 while the bar shrinks. A
    // centred pivot would move it to 175.
    r.pivot = {0, 0.5f};
    front.transform().setLocalScale({0.25f, 1, 1});
    GameObject& tip = f.place("tip", 180, 0, 20, 20, &front); // the last tenth of the bar

    EXPECT_EQ(f.ui.layoutOf(front)->rect, (Rect{100, 100, 50, 20}));
    // The tip's offset and width shrink with its parent: 100 + 180 * 0.25 = 145, and 20 * 0.25 =
    // 5. The vertical scale is 1, so its height stays 20.
    EXPECT_EQ(f.ui.layoutOf(tip)->rect, (Rect{145, 100, 5, 20}));
    EXPECT_EQ(f.ui.layoutOf(tip)->scale, (Vec2{0.25f, 1}));
    f.ui.setScreenSize({2560, 1440});
    EXPECT_EQ(f.ui.layoutOf(front)->rect, (Rect{200, 200, 100, 40}));
    // The draw list walks the same layout as the single lookup.
    for (const UiDrawItem& item : f.ui.drawList()) {
        EXPECT_EQ(item.box.rect, f.ui.layoutOf(*item.object)->rect) << item.object->name();
    }
    EXPECT_FALSE(f.ui.layoutOf(f.counterObject)); // not under a canvas
}

// Both ways of setting the amount, the setter and the registered field, must clamp to 0..1. The
// setter must also turn NaN into 0, which a plain pair of comparisons could let through.
TEST(Image, FillAmountIsClampedHoweverItIsSet) {
    struct Case {
        double set;
        float expected;
    };
    const Case cases[] = {{-0.5, 0}, {0, 0}, {0.3, 0.3f}, {1, 1}, {1.7, 1}, {std::nan(""), 0}};
    UiFixture f;
    Image& img = f.image("power", 0, 0, 200, 100);
    // The fixture's constructor registers the UI components, which is why the lookup by field name
    // works here.
    const FieldDescriptor* field = f.world.registry().find<Image>()->field("fillAmount");
    ASSERT_NE(field, nullptr);
    const Rect rect{10, 20, 200, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        img.setFillAmount(static_cast<float>(c.set));
        EXPECT_FLOAT_EQ(img.fillAmount(), c.expected);
        if (!std::isnan(c.set)) { // files hold no NaN
            EXPECT_EQ(field->set(&static_cast<Component&>(img), FieldValue{c.set}), "");
            EXPECT_FLOAT_EQ(img.fillAmount(), c.expected); // as a scene file would store it
        }

        // A horizontal fill cuts the width and keeps the left edge: 0.3 of 200 is 60. A radial
        // fill leaves the rectangle whole and is expressed as an angle instead, 108 degrees for
        // 0.3.
        img.fillMethod = FillMethod::Horizontal;
        EXPECT_EQ(img.filledRect(rect), (Rect{10, 20, 200 * c.expected, 100}));
        img.fillMethod = FillMethod::Radial360;
        EXPECT_FLOAT_EQ(img.fillDegrees(), 360 * c.expected);
        EXPECT_EQ(img.filledRect(rect), rect);
    }
}

// Flattens the draw list to names in drawing order. Items that carry a text get a ".text" suffix,
// which tells them apart from images.
std::vector<std::string> drawnNames(const UISystem& ui) {
    std::vector<std::string> out;
    for (const UiDrawItem& item : ui.drawList()) {
        out.push_back(item.object->name() + (item.text ? ".text" : ""));
    }
    return out;
}

// Within a canvas a parent comes before its children and siblings follow creation order.
TEST(UISystem, DrawListIsBackToFrontAndSkipsWhatIsHidden) {
    UiFixture f;
    GameObject& panel = f.image("panel", 0, 0, 400, 400).gameObject();
    f.image("icon", 10, 10, 50, 50, &panel);
    f.world
        .createObject("label", &f.image("badge", 60, 10, 50, 50, &panel).gameObject().transform())
        .addComponent<Text>()
        .text = "3";
    f.image("hiddenImage", 0, 0, 10, 10).setEnabled(false);
    GameObject& inactive = f.image("inactive", 0, 0, 10, 10).gameObject();
    // Active itself, but hidden through its parent.
    f.image("underInactive", 0, 0, 10, 10, &inactive);
    inactive.setActive(false);
    f.image("last", 0, 0, 10, 10);

    GameObject& overlayObject = f.world.createObject("Overlay");
    auto& overlay = overlayObject.addComponent<Canvas>();
    // Both canvases still have their default sortOrder here, and the one created later is drawn
    // later, on top.
    f.image("popup", 0, 0, 10, 10, &overlayObject);

    EXPECT_EQ(drawnNames(f.ui),
              (std::vector<std::string>{"panel", "icon", "badge", "label.text", "last", "popup"}));
    overlay.sortOrder = -1; // behind the first canvas now
    EXPECT_EQ(drawnNames(f.ui),
              (std::vector<std::string>{"popup", "panel", "icon", "badge", "label.text", "last"}));
    // Switching off the Canvas component removes what is under it, though those objects stay
    // active.
    f.canvas.setEnabled(false);
    EXPECT_EQ(drawnNames(f.ui), (std::vector<std::string>{"popup"}));
}

// Does without UiFixture because the fixture adds the UISystem before its canvas, and the reverse
// order is the point here. The image is hit at the centre of the reference screen.
TEST(UISystem, FindsCanvasesMadeBeforeIt) {
    World world;
    GameObject& c = world.createObject("Canvas");
    c.addComponent<Canvas>();
    GameObject& img = world.createObject("img", &c.transform());
    img.addComponent<Image>();
    UISystem& ui = world.addSystem<UISystem>(world);
    EXPECT_EQ(ui.hitTest({640, 360}), &img);
}

} // namespace
} // namespace rc::test
