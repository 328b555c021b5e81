/*
 * Runs the title menu through its loading bar, sound switch, share button and store buttons, and
 * checks icons, scene changes and the calls that reach the platform services. The fixture
 * registers two scenes, and its pointers are filled when MainMenu is entered. Two pieces of sound
 * state outlive a scene change, the audio listener's volume and the menu's static switch; the
 * sound tests move between the scenes to show that they can disagree.
 */
#include "MenuFixture.h"

#include "game/menus/Handling.h"
#include "game/menus/inappurchase.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace menus::test {
namespace {

class TitleMenu : public MenuWorld {
protected:
    Handling* menu = nullptr;
    std::map<std::string, rc::GameObject*> o;

    void SetUp() override {
        MenuWorld::SetUp();
        scene("MainMenu", [this](std::vector<rc::GameObject*>& roots) {
            auto& root = staged("Menu");
            roots.push_back(&root);
            menu = &root.addComponent<Handling>();
            // All start hidden, so whatever a test finds shown was switched on by the menu itself.
            for (const char* n : {"Menu_pnl", "Loading_pnl", "VolumeOn", "VolumeOff"}) {
                o[n] = &staged(n, &root, false);
            }
            menu->Menu_pnl = o["Menu_pnl"];
            menu->Loading_pnl = o["Loading_pnl"];
            menu->VolumeOn = o["VolumeOn"];
            menu->VolumeOff = o["VolumeOff"];
            menu->Score = &staged("Score", &root).addComponent<rc::Text>();
            menu->loading_bar = &staged("Bar", &root).addComponent<rc::Image>();
        });
        // The showroom's sound button, for the two mutes.
        scene("InappScene", [this](std::vector<rc::GameObject*>& roots) {
            auto& root = staged("Showroom");
            roots.push_back(&root);
            root.addComponent<inappurchase>()._Player.clear();
        });
    }

    // `at` throws on a misspelled name, or on a lookup before MainMenu was entered, where `[]`
    // would add a null entry.
    bool shown(const std::string& n) { return o.at(n)->activeSelf(); }
    // (sound-on icon, sound-off icon)
    std::pair<bool, bool> icons() { return {shown("VolumeOn"), shown("VolumeOff")}; }
};

TEST_F(TitleMenu, MenuAppearsAfterTheFullOpeningBarAndPlayRunsItAgain) {
    prefs.setInt(keys::Score, 750);
    enter("MainMenu");
    EXPECT_TRUE(services->app().neverSleeps());
    EXPECT_EQ(menu->Score->text, "750");
    EXPECT_TRUE(shown("Loading_pnl"));
    // The bar fills between 6.6 s and 6.7 s; the same two steps are used again for play() below.
    run(6.6);
    EXPECT_FALSE(shown("Menu_pnl"));
    run(0.1);
    EXPECT_TRUE(shown("Menu_pnl"));
    EXPECT_FALSE(shown("Loading_pnl"));
    // The bar is emptied and the loading flag cleared, which leaves both ready for the second run.
    EXPECT_EQ(menu->loading_bar->fillAmount(), 0);
    EXPECT_FALSE(menu->isLoading);

    // The second run of the bar ends in a scene change instead of the menu.
    menu->play();
    EXPECT_TRUE(shown("Loading_pnl"));
    run(6.6);
    EXPECT_EQ(sceneName(), "MainMenu");
    run(0.1);
    EXPECT_EQ(sceneName(), "InappScene");
}

TEST_F(TitleMenu, SoundIconsFollowTheSwitchAcrossReentries) {
    enter("MainMenu");
    EXPECT_EQ(icons(), std::make_pair(true, false));
    menu->VolumeHandler();
    EXPECT_EQ(icons(), std::make_pair(false, true));
    EXPECT_EQ(audio->listenerVolume(), 0);
    EXPECT_FALSE(Handling::vloume);

    // Coming back builds a new menu object, so the muted state has to come from the static switch.
    enter("InappScene");
    enter("MainMenu");
    EXPECT_EQ(icons(), std::make_pair(false, true));
    menu->VolumeHandler();
    world.advance(1.0 / 60);
    EXPECT_EQ(icons(), std::make_pair(true, false));
    EXPECT_EQ(audio->listenerVolume(), 1);
}

TEST_F(TitleMenu, ShowroomMuteLeavesTheTitleSwitchAlone) {
    enter("InappScene");
    // This mutes the listener only; the title menu's switch still says on.
    world.roots().front()->getComponent<inappurchase>()->Volume();
    EXPECT_EQ(audio->listenerVolume(), 0);

    enter("MainMenu");
    EXPECT_EQ(icons(), std::make_pair(true, false));
    // The first press mutes again (no audible change) and only now shows sound off.
    menu->VolumeHandler();
    world.advance(1.0 / 60);
    EXPECT_EQ(audio->listenerVolume(), 0);
    EXPECT_EQ(icons(), std::make_pair(false, true));
}

TEST_F(TitleMenu, ShareFiresTheIntentInOrder) {
    enter("MainMenu");
    // Drops the calls logged while entering, so that the list below holds those of share() alone.
    services->android().clearCalls();
    menu->share();
    const std::string host = rc::AndroidBridge::kHostActivityClass;
    const std::vector<std::string> expected = {
        "class android.content.Intent",
        "class " + host,
        "new android.content.Intent()",
        "getStatic android.content.Intent.ACTION_SEND",
        "call setAction(android.intent.action.SEND)",
        "getStatic android.content.Intent.EXTRA_TEXT",
        "call putExtra(android.intent.extra.TEXT, Try robot-city! market://game)",
        "call setType(text/plain)",
        "getStatic " + host + ".currentActivity",
        "callStatic android.content.Intent.createChooser(android.content.Intent, Share)",
        "call startActivity(android.content.Intent)",
    };
    // Compares the whole list, so a missing, extra or reordered call fails: the action, text and
    // type must be set before the chooser is created and started.
    EXPECT_EQ(services->android().calls(), expected);
    EXPECT_EQ(texts("share", "text"), std::vector<std::string>{"Try robot-city! market://game"});
    auto toast = services->android().visibleToast();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, rc::AndroidBridge::kClipboardToast);
}

TEST_F(TitleMenu, StoreButtonsOpenTheirSettings) {
    enter("MainMenu");
    menu->rate_yes();
    menu->moreapps();
    // Rating opens the game's page and the other button the developer's page.
    EXPECT_EQ(texts("url", "text"), (std::vector<std::string>{"market://game", "market://dev"}));
    menu->exit_yes();
    // The request to quit is read after one more frame.
    world.advance(1.0 / 60);
    EXPECT_TRUE(world.quitRequested());
}

} // namespace
} // namespace menus::test
