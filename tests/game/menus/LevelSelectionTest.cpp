/*
 * Checks the level selection screen against stored completion marks: which icons lose their lock,
 * which one animates, and what the click, reset and back actions do to preferences and scenes. The
 * fixture's SetUp registers a scene builder, and enter() loads that scene and runs its first
 * frame, so a test has to write its marks before entering. Each load rebuilds the screen and
 * repoints manager and icons at it, while the preferences carry over. The last test needs no
 * screen and calls the static completion hook directly.
 */
#include "MenuFixture.h"

#include "game/ads/AdUnits.h"
#include "game/menus/LevelManager.h"
#include "platform/anim/Animator.h"

#include <set>

namespace menus::test {
namespace {

// Icons as the scene has them: a label (child 0), a visible lock (child 1) and a disabled
// animation controller; each icon's button passes its level number.
class LevelScreen : public MenuWorld {
protected:
    LevelManager* manager = nullptr;
    std::vector<rc::GameObject*> icons;
    // Read when the builder runs, not in SetUp, so a test can change it up to the moment it enters
    // the scene.
    int iconCount = 5;

    void SetUp() override {
        MenuWorld::SetUp();
        scene("LevelSelection", [this](std::vector<rc::GameObject*>& roots) {
            // The builder runs again on every load, and pointers from the previous screen must not
            // stay in the list.
            icons.clear();
            auto& root = staged("Levels");
            roots.push_back(&root);
            manager = &root.addComponent<LevelManager>();
            manager->SceneToNavigate = "Loading";
            manager->needHighPowerRobot_pnl = &staged("needHighPowerRobot_pnl", &root);
            for (int i = 1; i <= iconCount; ++i) {
                auto& icon = staged("Level" + std::to_string(i), &root);
                staged("Label", &icon);
                staged("Lock", &icon);
                icon.addComponent<rc::Animator>().setEnabled(false);
                manager->MadIcons.push_back(&icon);
                icons.push_back(&icon);
            }
        });
    }

    std::set<int> open() {
        std::set<int> out;
        for (std::size_t i = 0; i < icons.size(); ++i) {
            // A hidden lock means the level is open. Indices start at 0 and levels at 1, so icon 0
            // is reported as level 1.
            if (!icons[i]->transform().child(1)->gameObject().activeSelf())
                out.insert(int(i) + 1);
        }
        return out;
    }
    std::set<int> animated() {
        std::set<int> out;
        for (std::size_t i = 0; i < icons.size(); ++i) {
            if (icons[i]->getComponent<rc::Animator>()->enabled())
                out.insert(int(i) + 1);
        }
        return out;
    }
};

TEST_F(LevelScreen, MarksUnlockTheirLevelsAndTheOneAfterTheHighest) {
    struct Case {
        const char* name;
        std::set<int> marks;
        std::set<int> open;
        std::set<int> animated;
        int nextLevel;
    };
    // With only level 3 marked, levels 3 and 4 open while 1 and 2 stay locked, so marks count one
    // by one. With all five marked there is no sixth icon to open, so nothing animates and
    // NextLevel stays at 5.
    const Case cases[] = {
        {"no marks", {}, {1}, {1}, 1},
        {"levels 1 and 2", {1, 2}, {1, 2, 3}, {3}, 3},
        {"only level 3", {3}, {3, 4}, {4}, 4},
        {"all levels", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unmarked levels get an explicit 0, because marks written by the previous case are still
        // stored.
        for (int n = 1; n <= iconCount; ++n)
            prefs.setInt(keys::level(n), c.marks.count(n) ? 1 : 0);
        enter("LevelSelection");
        EXPECT_EQ(manager->TotalNumberOfLevels, iconCount);
        EXPECT_EQ(open(), c.open);
        EXPECT_EQ(animated(), c.animated);
        EXPECT_EQ(manager->NextLevel, c.nextLevel);
        EXPECT_FALSE(manager->needHighPowerRobot_pnl->activeSelf());
    }
}

TEST_F(LevelScreen, OnlyAnOpenIconStartsItsLevel) {
    prefs.setInt(keys::level(1), 1);
    enter("LevelSelection");
    world.registry().invoke(*manager, "MadClick", 3); // locked
    // Gives a requested scene load the frame it needs, so a wrongly accepted click would show in
    // the checks below.
    world.advance(1.0 / 60);
    EXPECT_EQ(sceneName(), "LevelSelection");
    EXPECT_FALSE(prefs.hasKey(keys::CurrentLevel));

    // Level 2 has no mark of its own; it is open as the one after level 1.
    world.registry().invoke(*manager, "MadClick", 2);
    world.advance(1.0 / 60);
    EXPECT_EQ(pref(keys::CurrentLevel), 2);
    EXPECT_EQ(sceneName(), "Loading");
}

TEST_F(LevelScreen, ResetClearsEveryMarkShowsAnInterstitialAndReloads) {
    iconCount = 20;
    for (int n = 1; n <= 20; n += 3)
        prefs.setInt(keys::level(n), 1);
    prefs.setInt(keys::Score, 1234);
    prefs.setInt(keys::CurrentItemInPlay, 2);
    // The capture copies the old builder before scene() replaces it under the same name. Looking
    // it up inside the lambda would find the lambda itself and recurse without end.
    scene("LevelSelection",
          [this, build = builders["LevelSelection"]](std::vector<rc::GameObject*>& roots) {
              build(roots);
              auto& ads = staged("AdsManager");
              ads.addComponent<InterstitialAds>().AdUnitId = "test-interstitial";
              roots.push_back(&ads);
          });
    enter("LevelSelection");
    run(1.5); // the interstitial loads
    // The Ref turns false once its object is gone, whereas the plain pointer is overwritten by the
    // rebuild and could not show that the old screen went away.
    rc::Ref<LevelManager> before = manager;
    // Drops what loading the scene recorded, so the counts below cover the reset and the reload
    // alone.
    events.clear();

    manager->Reset();
    world.advance(1.0 / 60); // the reload, at the end of the frame
    world.advance(1.0 / 60); // the new screen's start
    // The fallback of -1 tells a stored 0 from a missing key.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(pref(keys::level(n), -1), 0) << n;
    EXPECT_EQ(count("pref"), 20);
    EXPECT_EQ(count("ad", "call", "show"), 1);
    EXPECT_EQ(sceneName(), "LevelSelection");
    EXPECT_FALSE(before); // a fresh screen, rebuilt from the marks
    EXPECT_EQ(open(), (std::set<int>{1}));
    EXPECT_EQ(pref(keys::Score), 1234);
    EXPECT_EQ(pref(keys::CurrentItemInPlay), 2);
}

TEST_F(LevelScreen, BackGoesToTheShowroom) {
    enter("LevelSelection");
    manager->Back();
    world.advance(1.0 / 60);
    EXPECT_EQ(sceneName(), "InappScene");
}

TEST_F(MenuWorld, LevelCompletedMarksTheCurrentLevel) {
    LevelManager::LevelCompleted(world);
    EXPECT_EQ(pref("Level0"), 1); // no level chosen: a mark no icon reads
    prefs.setInt(keys::CurrentLevel, 10);
    LevelManager::LevelCompleted(world);
    EXPECT_EQ(pref("Level10"), 1);
    // Level 10 must not be taken for level 1, whose key is a prefix of its own.
    EXPECT_FALSE(prefs.hasKey("Level1"));
}

} // namespace
} // namespace menus::test
