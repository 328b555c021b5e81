/*
 * Checks how the UISystem routes fingers: which element takes a press, when a press becomes a
 * click, and what reaches the InputSystem as a press on the world. Tests send pointerDown,
 * pointerMove and pointerUp with a finger id, then read the counter's recorded calls and the input
 * state. Down and up flags last for one frame, so a test must call world.advance to end the frame
 * before it checks that a flag has gone or looks for a fresh one. Clicks and taps made by scripts
 * go through clickObject and tapObject, which differ in whether a hit test comes first.
 */
#include "UiFixture.h"

#include <functional>

namespace rc::test {
namespace {

using Calls = std::vector<std::string>;

TEST(UISystem, APressReachesOnlyTheTopmostButton) {
    struct Case {
        const char* name;
        Vec2 at;
        Calls expected;
    };
    // "under" covers x 100 to 300 and y 100 to 200, "over" x 200 to 400 and y 150 to 250, so (250,
    // 175) lies in both.
    UiFixture f;
    f.button("under", 100, 100, 200, 100);
    f.button("over", 200, 150, 200, 100); // a later sibling: drawn over "under"
    Button& parent = f.button("parent", 600, 100, 300, 300);
    f.button("child", 50, 50, 50, 50, &parent.gameObject()); // at (650, 150)
    const Case cases[] = {
        {"overlap goes to the later sibling", {250, 175}, {"over"}},
        {"only under", {120, 120}, {"under"}},
        {"only over", {390, 240}, {"over"}},
        {"child over its parent", {660, 160}, {"child"}},
        {"parent around the child", {800, 300}, {"parent"}},
        {"nothing there", {1000, 600}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buttons are shared by the cases, so earlier clicks must be dropped for the exact
        // comparison to hold.
        f.counter->calls.clear();
        f.press(c.at);
        EXPECT_EQ(f.counter->calls, c.expected);
    }
}

TEST(UISystem, AButtonThatCannotClickIgnoresPresses) {
    struct Case {
        const char* name;
        std::function<void(Button&)> change;
        bool caughtByUi;   // the press still lands on UI, or falls through to the world
        bool scriptClicks; // a script's click does no hit test: only the button's own state counts
    };
    // The image is what catches a press, and the button decides whether it clicks. A button that
    // is disabled or not interactable therefore still blocks the world behind it, while a disabled
    // image or an inactive object lets the press through.
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }, true, false},
        {"object inactive", [](Button& b) { b.gameObject().setActive(false); }, false, false},
        {"parent inactive",
         [](Button& b) { b.transform().parent()->gameObject().setActive(false); }, false, false},
        {"button disabled", [](Button& b) { b.setEnabled(false); }, true, false},
        {"image disabled",
         [](Button& b) { b.gameObject().getComponent<Image>()->setEnabled(false); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes are not undone, so each case needs a new fixture.
        UiFixture f;
        // Has only a layout and no image, so it catches no presses itself. It serves as the parent
        // that one case deactivates.
        GameObject& panel = f.place("panel", 0, 0, 1280, 720);
        Button& b = f.button("b", 100, 100, 100, 100, &panel);
        c.change(b);
        EXPECT_EQ(f.press({150, 150}), c.caughtByUi);
        // Read before the world advances, since the flag is gone in the next frame. It is the
        // exact opposite of caughtByUi: a press goes to the UI or to the world, not to both.
        EXPECT_EQ(f.input.worldPressDown(), !c.caughtByUi);
        EXPECT_TRUE(f.counter->calls.empty());
        EXPECT_EQ(f.ui.clickObject(b.gameObject()), c.scriptClicks);
        EXPECT_EQ(f.counter->calls.size(), c.scriptClicks ? 1u : 0u);
    }
}

// What happens between press and release does not matter, only where the finger lifts and whether
// the button can still click then.
TEST(UISystem, AClickNeedsTheReleaseOverTheSameButton) {
    UiFixture f;
    Button& a = f.button("a", 100, 100, 100, 100);
    f.button("b", 300, 100, 100, 100);

    f.ui.pointerDown(0, {150, 150});
    EXPECT_TRUE(a.isPressed());
    f.ui.pointerMove(0, {350, 150});
    f.ui.pointerUp(0, {350, 150}); // dragged off onto "b"
    EXPECT_TRUE(f.counter->calls.empty());
    EXPECT_FALSE(a.isPressed());

    f.ui.pointerDown(0, {150, 150});
    f.ui.pointerMove(0, {600, 600});
    // No move back precedes this, so the position given to pointerUp decides. (190, 190) is inside
    // "a", which spans 100 to 200.
    f.ui.pointerUp(0, {190, 190}); // off and back on
    EXPECT_EQ(f.counter->calls, (Calls{"a"}));

    f.ui.pointerDown(0, {150, 150});
    a.interactable = false; // disabled while held
    f.ui.pointerUp(0, {150, 150});
    // Still the single click from the step before: interactable is checked at the release as well.
    EXPECT_EQ(f.counter->calls, (Calls{"a"}));
}

// Finger 3 is the only one down, so it drives the pointer state whatever its number.
TEST(UISystem, APressOnNoElementIsLeftToTheWorld) {
    UiFixture f;
    f.image("decor", 0, 0, 100, 100).raycastTarget = false;
    f.image("panel", 200, 0, 100, 100);
    GameObject& title = f.place("title", 400, 0, 100, 100);
    title.addComponent<Text>().text = "Robot City"; // texts let presses through by default

    struct Case {
        Vec2 at;
        bool world;
    };
    const Case cases[] = {
        {{50, 50}, true}, {{250, 50}, false}, {{450, 50}, true}, {{900, 500}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at);
        f.ui.pointerDown(3, c.at);
        EXPECT_TRUE(f.input.pointerDown());
        EXPECT_EQ(f.input.worldPressDown(), c.world);
        EXPECT_EQ(f.input.pointerPosition(), c.at);
        f.world.advance(0.05);
        EXPECT_FALSE(f.input.worldPressDown()); // one frame only
        EXPECT_TRUE(f.input.pointerHeld());
        // Lift and end the frame, so the next case begins with no finger down and no leftover
        // flags.
        f.ui.pointerUp(3, c.at);
        f.world.advance(0.05);
    }
}

// The primary pointer is the first finger down while no other is held, whatever its id. It stays
// with that finger even when its press landed on UI.
TEST(UISystem, TheFirstFingerIsThePrimaryPointer) {
    UiFixture f;
    f.image("stick", 0, 500, 200, 200);
    f.ui.pointerDown(1, {100, 600}); // on UI
    f.ui.pointerDown(2, {900, 300}); // second finger on the world: not the primary pointer
    EXPECT_FALSE(f.input.worldPressDown());
    f.ui.pointerMove(2, {910, 310});
    EXPECT_EQ(f.input.pointerPosition(), (Vec2{100, 600}));
    f.ui.pointerUp(1, {100, 600});
    EXPECT_TRUE(f.input.pointerUp());
    // Clears finger 1's release flag, so the check below speaks of finger 2 alone. Finger 2 was
    // still down when finger 1 lifted, but it does not take over the role.
    f.world.advance(0.05);
    f.ui.pointerUp(2, {910, 310});
    EXPECT_FALSE(f.input.pointerUp());
    // The same finger id now counts as primary, because nothing else is down.
    f.ui.pointerDown(2, {900, 300});
    EXPECT_TRUE(f.input.worldPressDown());
}

// The hit test returns the label, which lies over its parent, and the press then goes up the
// hierarchy to the button.
TEST(UISystem, ALabelOnAButtonHandsThePressToTheButton) {
    UiFixture f;
    Button& b = f.button("Play", 100, 100, 200, 80);
    GameObject& label = f.world.createObject("label", &b.transform());
    auto& t = label.addComponent<Text>();
    // Needed because texts are not hit by default, and without it the button itself would be
    // found.
    t.raycastTarget = true;
    EXPECT_EQ(f.ui.hitTest({150, 150}), &label);
    f.press({150, 150});
    EXPECT_EQ(f.counter->calls, (Calls{"Play"}));
}

// The fixture has already bound "note" with the button's name, so that runs first. Three of the
// added bindings cannot be resolved. Each logs one line and the ones after it still run, which
// gives three calls and three log lines.
TEST(UISystem, ClickObjectRunsEveryBindingInOrder) {
    UiFixture f;
    Button& b = f.button("Pause_Btn", 100, 100, 100, 100);
    b.onClick.push_back(f.binding("hitWith", 7));
    b.onClick.push_back(ButtonBinding{ObjectRef(), "ClickCounter", "hit", {}}); // target gone
    b.onClick.push_back(
        ButtonBinding{ObjectRef(f.counterObject), "Nothing", "hit", {}}); // no such component
    b.onClick.push_back(f.binding("nope"));                               // no such handler
    b.onClick.push_back(f.binding("hit"));
    f.image("cover", 0, 0, 1280, 720); // a panel over the button does not stop a script's click
    f.world.log().setEcho(false);

    EXPECT_TRUE(f.ui.clickObject(b.gameObject()));
    EXPECT_EQ(f.counter->calls, (Calls{"Pause_Btn", "counter:7", "counter"}));
    EXPECT_EQ(f.world.log().lines().size(), 3u);
    EXPECT_TRUE(f.world.log().contains("button \"Pause_Btn\": a click target is missing"));
    EXPECT_FALSE(f.ui.clickObject(f.canvasObject)); // no button there

    // A tap on its centre is a finger's: the cover takes it, until the cover goes.
    f.counter->calls.clear();
    EXPECT_FALSE(f.ui.tapObject(b.gameObject()));
    f.world.find("cover")->setActive(false);
    EXPECT_TRUE(f.ui.tapObject(b.gameObject()));
    EXPECT_EQ(f.counter->calls.front(), "Pause_Btn");
    b.interactable = false;
    // With the cover gone the tap does reach the button, but it reports false because no click
    // follows.
    EXPECT_FALSE(f.ui.tapObject(b.gameObject()));
}

// Down is reported in the frame of the press, and up only when the last finger leaves.
TEST(UISystem, AVirtualButtonIsHeldWhileAFingerIsOnIt) {
    UiFixture f;
    GameObject& btn = f.image("teleport_btn", 100, 100, 100, 100).gameObject();
    btn.addComponent<VirtualButton>().buttonName = "Teleport";

    f.ui.pointerDown(0, {150, 150});
    f.ui.pointerDown(1, {160, 160});
    EXPECT_TRUE(f.input.getVirtualButtonDown("Teleport"));
    f.world.advance(0.05);
    f.ui.pointerUp(0, {150, 150});
    EXPECT_TRUE(f.input.getVirtualButton("Teleport")); // the second finger still holds it
    f.ui.pointerUp(1, {160, 160});
    EXPECT_TRUE(f.input.getVirtualButtonUp("Teleport"));
    // Ends the frame so the down flag seen next comes from clickObject and not from the fingers.
    // The object has no Button, so its VirtualButton alone is enough for a script's click.
    f.world.advance(0.05);

    EXPECT_TRUE(f.ui.clickObject(btn));
    EXPECT_TRUE(f.input.getVirtualButtonDown("Teleport"));
    btn.setActive(false);
    f.world.advance(0.05);
    EXPECT_FALSE(f.ui.clickObject(btn));
}

// At twice the reference size, (1230, 670) maps to (2460, 1340), inside the button's 2360 to 2560
// by 1240 to 1440 pixels. The unconverted point would miss it.
TEST(UISystem, TapsUseReferenceScreenPoints) {
    UiFixture f;
    f.button("corner", 1180, 620, 100, 100);
    f.ui.setScreenSize({2560, 1440});
    EXPECT_EQ(f.ui.referenceToScreen({1230, 670}), (Vec2{2460, 1340}));
    EXPECT_TRUE(f.ui.tap(f.ui.referenceToScreen({1230, 670})));
    EXPECT_EQ(f.counter->calls, (Calls{"corner"}));
}

} // namespace
} // namespace rc::test
