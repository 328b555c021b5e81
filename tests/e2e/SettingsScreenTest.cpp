// The settings screen of the game's own content, headless: from the pause screen, its buttons
// change the on-screen controls of the HUD and the bindings, and back leads to the pause screen.
// (In the window, with the mouse and the keyboard: SettingsWindowTest.cpp.)

#include "FreshGame.h"

#include "platform/input/InputSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace rc {
namespace {

// Each test starts with the settings screen open over a paused mission, since SetUp clicks its way
// there. The engine is created in the member initialiser, so SetUp has to check it before anything
// calls world().
struct PausedMission : ::testing::Test {
    std::unique_ptr<Engine> engine = e2e::freshGame();

    World& world() { return engine->world(); }
    // Adding 0.5 rounds to the nearest frame, so 1.0 / 60 is one frame and 0.5 is 30, whatever the
    // floating-point error.
    void play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            world().advance(1.0 / 60);
        }
    }
    // A failed ASSERT leaves only this helper, and the test carries on. The frame at the end runs
    // before the caller reads any result.
    void click(const std::string& path) {
        GameObject* o = world().findPath(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        ASSERT_TRUE(world().system<UISystem>()->clickObject(*o)) << path;
        play(1.0 / 60);
    }
    // A missing object or Text yields a message with the path, so the comparison fails readably
    // instead of dereferencing null.
    std::string text(const std::string& path) {
        GameObject* o = world().findPath(path);
        const Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "no text at " + path;
    }
    bool active(const std::string& path) {
        GameObject* o = world().findPath(path);
        return o && o->activeInHierarchy();
    }

    void SetUp() override {
        ASSERT_TRUE(engine);
        // Set before the scene loads, so code that reads it during loading already finds 1.
        engine->prefs().setInt("Tutorial", 1);
        ASSERT_TRUE(world().loadSceneNow("MainScene"));
        play(0.5);
        click("HUD/Instructions/Continue_Btn");
        play(1);
        click("HUD/Pause_Btn");
        click("HUD/PauseMenu/Settings_Btn");
    }
};

TEST_F(PausedMission, BackLeadsToThePauseAndTheControlsShowGrownAndFadedAsSet) {
    ASSERT_TRUE(active("HUD/Settings/General"));
    const std::string stick = "HUD/Mobile_Buttons/JoyStick1";
    // The rectangle and the alpha are copies taken before any change, while base is a reference
    // and shows the live colour at the end.
    const Rect before = world().system<UISystem>()->layoutOf(*world().findPath(stick))->rect;
    Image& base = *world().findPath(stick)->getComponent<Image>();
    const float alpha = base.color.a;

    // Each click is a step of 10 points: two take the size from 100% to 120%, and the five below
    // take the opacity from 100% to 50%.
    for (int i = 0; i < 2; ++i) {
        click("HUD/Settings/General/ControlsSizeRaise_Btn");
    }
    for (int i = 0; i < 5; ++i) {
        click("HUD/Settings/General/ControlsOpacityLower_Btn");
    }
    EXPECT_EQ(text("HUD/Settings/General/setting4Value"), "120%");
    EXPECT_EQ(text("HUD/Settings/General/setting5Value"), "50%");
    // The panel keeps its own alpha; had the 50% been applied to it as well, this would read 0.3.
    EXPECT_FLOAT_EQ(world().findPath("HUD/Settings")->getComponent<Image>()->color.a, 0.6f)
        << "the settings screen itself is no on-screen control";

    click("HUD/Settings/Back_Btn");
    EXPECT_FALSE(active("HUD/Settings"));
    ASSERT_TRUE(active("HUD/PauseMenu"));
    click("HUD/PauseMenu/Resume_Btn");
    ASSERT_TRUE(active(stick));
    // Laid out afresh after Resume. A width of 100 would now be 120, with the centre unmoved.
    const Rect after = world().system<UISystem>()->layoutOf(*world().findPath(stick))->rect;
    EXPECT_NEAR(after.width, before.width * 1.2f, 0.01f);
    EXPECT_NEAR(after.center().x, before.center().x, 0.01f) << "it grows where it is";
    EXPECT_NEAR(after.center().y, before.center().y, 0.01f);
    EXPECT_NEAR(base.color.a, alpha * 0.5f, 1e-4f);
}

// A binding waits for the next key or gamepad button; Escape cancels; a button bound elsewhere
// moves, and the action it leaves takes the old one.
TEST_F(PausedMission, BindingsWaitForTheNextPressAndEscapeCancels) {
    InputSystem& input = *world().system<InputSystem>();
    click("HUD/Settings/Keys_Tab");
    click("HUD/Settings/Keys/Jump_Btn");
    EXPECT_EQ(input.capturing(), Device::Keyboard);
    EXPECT_EQ(text("HUD/Settings/Keys/Jump_Btn/Label"), "...");
    // The answer goes straight to the input system, with no device event, and the next frame
    // brings the label up to date.
    input.answerCapture(Device::Keyboard, "Escape");
    play(1.0 / 60);
    EXPECT_EQ(text("HUD/Settings/Keys/Jump_Btn/Label"), "Space");
    EXPECT_EQ(text("HUD/Settings/settingsPrompt"), "");

    click("HUD/Settings/Gamepad_Tab");
    EXPECT_FALSE(input.capturing());
    EXPECT_EQ(text("HUD/Settings/Gamepad/Power1_Btn/Label"), "X");
    click("HUD/Settings/Gamepad/Jump_Btn");
    EXPECT_EQ(input.capturing(), Device::Gamepad);
    // Power1 holds X at this point, so giving X to Jump is a swap: Jump's former A passes to
    // Power1.
    input.answerCapture(Device::Gamepad, "x");
    play(1.0 / 60);
    EXPECT_EQ(text("HUD/Settings/Gamepad/Jump_Btn/Label"), "X");
    EXPECT_EQ(text("HUD/Settings/Gamepad/Power1_Btn/Label"), "A");

    // Reset undoes the swap for Jump, and an action with two buttons shows both in one label,
    // joined by a slash.
    click("HUD/Settings/Gamepad/Reset_Btn");
    EXPECT_EQ(text("HUD/Settings/Gamepad/Jump_Btn/Label"), "A");
    EXPECT_EQ(text("HUD/Settings/Gamepad/Fire_Btn/Label"), "RB / RT");
}

} // namespace
} // namespace rc
