/*
 * Checks the menu parts that lead out of the game or promote something: the rotating offers panel,
 * the randomly drawn promotion icon, the plain link button and the toast hook. The two fixtures
 * build their scene with a chosen number of buttons or icons, and the tests then move time with
 * run() or world.advance(). Opened links are read back from the recorded url events and compared
 * with the settings file that the base fixture writes, so no browser is involved.
 */
#include "MenuFixture.h"

#include "game/menus/GotoUrl.h"
#include "game/menus/OffersPanleController.h"
#include "game/menus/Promotional_Icons.h"

namespace menus::test {
namespace {

// Counts how often its object is shown, to see a hide and show within one frame.
class ShowCounter : public rc::Behaviour {
public:
    int enables = 0;
    void onEnable() override { ++enables; }
};

class OffersPanel : public MenuWorld {
protected:
    OffersPanleController* panel = nullptr;
    std::vector<rc::GameObject*> buttons;

    void build(int count) {
        scene("MainMenu", [this, count](std::vector<rc::GameObject*>& roots) {
            buttons.clear();
            auto& root = staged("Offers");
            roots.push_back(&root);
            panel = &root.addComponent<OffersPanleController>();
            for (int i = 0; i < count; ++i) {
                auto& b = staged("Offer" + std::to_string(i), &root);
                b.addComponent<ShowCounter>();
                buttons.push_back(&b);
                panel->offer_btn.push_back(&b);
            }
        });
        // Enters at once, so a test starts with the first frame already run and the first offer on
        // show.
        enter("MainMenu");
    }
    int shown() {
        // Stays -1 when no offer is visible. A second visible offer fails the expectation, and the
        // later index is then returned.
        int s = -1;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->activeSelf()) {
                EXPECT_EQ(s, -1) << "one offer at a time";
                s = int(i);
            }
        }
        return s;
    }
};

TEST_F(OffersPanel, RotatesEveryThreeSecondsAndWraps) {
    // Checked between rotations: a 0.1 s frame may land on either side of each 3 s mark.
    build(3);
    EXPECT_EQ(shown(), 0);
    // Each pair is a total time and the offer expected then. The run covers the difference, so 2.9
    // to 3.1 is two frames of 0.1 s, and by 9.4 s the third change has wrapped from offer 2 to 0.
    const std::pair<double, int> steps[] = {{2.9, 0}, {3.1, 1}, {5.9, 1},
                                            {6.3, 2}, {9.4, 0}, {12.5, 1}};
    double t = 0;
    for (auto [at, expected] : steps) {
        run(at - t, 0.1);
        t = at;
        EXPECT_EQ(shown(), expected) << "at " << at << " s";
    }
}

TEST_F(OffersPanel, OneButtonIsHiddenAndShownAgainInTheSameFrame) {
    build(1);
    auto* counter = buttons[0]->getComponent<ShowCounter>();
    // Loading has already enabled the button, so the test compares against this count and not
    // against zero.
    const int before = counter->enables;
    run(3.0, 0.1);
    EXPECT_TRUE(buttons[0]->activeSelf());
    EXPECT_EQ(counter->enables, before + 1);
}

TEST_F(OffersPanel, LongFrameRotatesByOneAndRestartsTheTimer) {
    build(3);
    // Ten seconds hold three full periods, yet the panel moves a single step, from offer 0 to 1,
    // and drops the remaining time.
    world.advance(10);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(panel->offer_Change_Time, 0);
    // Had the time left over from the long frame been kept, the offer would change again within
    // these 2.9 s.
    run(2.9, 0.1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(OffersPanel, EachLinkOpensItsOwnSetting) {
    build(1);
    for (int n = 1; n <= 8; ++n) {
        // Invoked by name through the registry, so a handler that cannot be found there stops the
        // test.
        ASSERT_TRUE(world.registry().invoke(*panel, "Linked_Game_" + std::to_string(n)));
    }
    // Link 4 is this game's store page, the setting the title menu's rate button opens.
    EXPECT_EQ(
        texts("url", "text"),
        (std::vector<std::string>{"https://l/1", "https://l/2", "https://l/3", "market://game",
                                  "https://l/5", "https://l/6", "https://l/7", "https://l/8"}));
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(sceneName(), "MainMenu");
}

class PromotionSpot : public MenuWorld {
protected:
    Promotional_Icons* spot = nullptr;
    std::vector<rc::GameObject*> icons;

    // Registers the scene without entering it, because the test enters it repeatedly to get new
    // draws.
    void build(int count) {
        scene("LevelSelection", [this, count](std::vector<rc::GameObject*>& roots) {
            icons.clear();
            auto& root = staged("Promo");
            roots.push_back(&root);
            spot = &root.addComponent<Promotional_Icons>();
            for (int i = 0; i < count; ++i) {
                icons.push_back(&staged("Icon" + std::to_string(i), &root));
                spot->icon_For_Promotion.push_back(icons.back());
            }
        });
    }
};

TEST_F(PromotionSpot, ShowsExactlyTheDrawnIcon) {
    for (int count : {1, 3}) {
        build(count);
        // The index is drawn anew on entry, so ten loads give several draws for each size. It must
        // lie from 0 to count - 1; with one icon that leaves 0.
        for (int entry = 0; entry < 10; ++entry) {
            enter("LevelSelection");
            ASSERT_GE(spot->icon_index, 0);
            ASSERT_LT(spot->icon_index, count);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(icons[i]->activeSelf(), i == spot->icon_index);
        }
    }
}

TEST_F(PromotionSpot, LinkOpensTheStoreStopsTheBannerAndReloadsTheTitleMenu) {
    build(3);
    enter("LevelSelection");
    spot->Linked_Game_2();
    // The scene change takes effect during a frame, so the title menu is not expected before this
    // one.
    world.advance(1.0 / 60);
    EXPECT_EQ(texts("url", "text"), std::vector<std::string>{"https://l/2"});
    EXPECT_FALSE(BannerAdShared::showBanner);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(MenuWorld, UrlButtonPassesItsArgumentUnchanged) {
    auto& o = world.createObject("Link");
    auto& link = o.addComponent<GotoUrl>();
    // The space, quotes and shell characters must arrive as they are, with no escaping, splitting
    // or trimming on the way to the url event.
    const std::string url = "https://example.org/a b?q='x';$(rm -rf /)&`id`";
    ASSERT_TRUE(world.registry().invoke(link, "GoTuUrl", url));
    EXPECT_EQ(texts("url", "text"), std::vector<std::string>{url});
}

TEST_F(MenuWorld, ToastHookShowsItsText) {
    auto& toast = world.createObject("Toast").addComponent<ToastExample>();
    ASSERT_TRUE(world.registry().invoke(toast, "Toast"));
    auto shown = services->android().visibleToast();
    // Stops the test when no toast is up, since the next line reads through the result.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "This is a Toast");
}

} // namespace
} // namespace menus::test
