// Where the rest of the game calls for ads: the real menu, loading, mission and bike
// components in small scenes, each moment's ads in the order the player meets them.

#include "tests/game/ads/AdsFixture.h"

#include "game/menus/Handling.h"
#include "game/menus/LevelManager.h"
#include "game/menus/inappurchase.h"
#include "game/menus/loading_handler.h"
#include "game/player/Transformation.h"
#include "game/state/vGameController.h"

namespace ads_test {
namespace {

// Trail entries are compared as whole strings, so these must match the recorded text exactly,
// spacing included.
const std::string kBigRequest = "mobileAds.bigBanner request";
const std::string kBigDestroy = "mobileAds.bigBanner destroy";
const std::string kInterstitial = "mobileAds.interstitial show";
const std::string kRewarded = "videoAds.rewardedVideo show";

// Stages a root object holding one T and appends it to the list the scene builder fills, so the
// order of the calls is the order of the roots.
template <class T>
void add(std::vector<rc::GameObject*>& roots, rc::World& world, const std::string& name) {
    auto& o = world.stageObject(name);
    o.addComponent<T>();
    roots.push_back(&o);
}

class Moments : public AdsWorld {
protected:
    // The builder keeps its own copy of objectName, because it runs when the scene is loaded and
    // the caller's temporary string is gone by then. It can run again: Reset loads LevelSelection
    // a second time and gets a new object under the same name.
    template <class T> void place(const std::string& sceneName, const std::string& objectName) {
        scene(sceneName, [this, objectName](std::vector<rc::GameObject*>& roots) {
            add<T>(roots, world, objectName);
        });
    }
    // Looks the component up anew at each call, so that after a scene change a test reaches the
    // new scene's component and not one that went with the old scene.
    template <class T> T& on(const std::string& objectName) {
        rc::GameObject* o = world.find(objectName);
        EXPECT_NE(o, nullptr) << objectName;
        return *o->getComponent<T>();
    }
};

TEST_F(Moments, TitleMenuOpensWithBothBannersThenWatchVideoThenPlay) {
    scene("MainMenu", [this](std::vector<rc::GameObject*>& roots) {
        add<Handling>(roots, world, "Menu");
        add<BannerAd>(roots, world, "TopBanner");
    });
    start("MainMenu");
    EXPECT_EQ(trail(), (Trail{kBigRequest, "mobileAds.banner request"}));
    run(7); // the opening bar; the menu comes up under the large banner
    EXPECT_EQ(bannersUp("bigBanner"), 1);

    // From here the trail starts afresh: the two requests of the opening are left out of the next
    // expectation.
    mark();
    on<Handling>("Menu").WatchVideoYes();
    run(5.2);
    EXPECT_EQ(trail(), Trail{kRewarded});

    mark();
    on<Handling>("Menu").play();
    run(7);
    EXPECT_EQ(trail(), (Trail{kBigDestroy, "scene InappScene"}));
    EXPECT_EQ(bannersUp("banner"), 1); // the small banner stays for the process
}

// showBanner is class-wide and outlives the scene. The first BannerAd's request leaves it false,
// so the BannerAd built on the return to MainMenu asks for nothing and one small banner stays up.
TEST_F(Moments, BackFromTheShowroomTheTitleMenuAsksForNoSecondSmallBanner) {
    scene("MainMenu", [this](std::vector<rc::GameObject*>& roots) {
        add<BannerAd>(roots, world, "TopBanner");
    });
    place<inappurchase>("InappScene", "Showroom");
    start("MainMenu");
    ASSERT_EQ(trail(), Trail{"mobileAds.banner request"});
    ASSERT_TRUE(world.loadSceneNow("InappScene"));
    frame();
    settle();

    mark();
    on<inappurchase>("Showroom").MainMenu();
    // One frame carries out the scene change and the next starts the new menu. With the first
    // alone, a missing banner request would prove nothing.
    frame();
    frame(); // the title menu's starts
    settle();
    EXPECT_FALSE(BannerAdShared::showBanner);
    EXPECT_EQ(trail(), (Trail{kInterstitial, "scene MainMenu"}));
    EXPECT_EQ(bannersUp("banner"), 1);
}

TEST_F(Moments, ShowroomWatchVideoThenPlayThenTheBarRunsOut) {
    place<inappurchase>("InappScene", "Showroom");
    start("InappScene");
    settle();
    mark();
    on<inappurchase>("Showroom").WatchVideoYes();
    EXPECT_EQ(trail(), Trail{kRewarded});
    run(5.2);

    mark();
    on<inappurchase>("Showroom").Play();
    // Checked with no frame in between, so both ads must come from within Play() itself. Reading
    // the trail does not clear it, which is why the later expectation lists these two again before
    // the destroy and the scene change.
    EXPECT_EQ(trail(), (Trail{kBigRequest, kInterstitial}));
    run(8.6);
    EXPECT_EQ(trail(), (Trail{kBigRequest, kInterstitial, kBigDestroy, "scene LevelSelection"}));
}

TEST_F(Moments, LevelSelectionResetAndBackShowAnInterstitialBeforeLeaving) {
    place<LevelManager>("LevelSelection", "Levels");
    start("LevelSelection");
    settle();
    mark();
    on<LevelManager>("Levels").Reset();
    frame();
    EXPECT_EQ(trail(), (Trail{kInterstitial, "scene LevelSelection"}));

    // Reset has loaded the same scene again. The new LevelManager gets its start and settles
    // before the mark, so only what Back() causes is compared.
    frame();
    settle();
    mark();
    on<LevelManager>("Levels").Back();
    frame();
    EXPECT_EQ(trail(), (Trail{kInterstitial, "scene InappScene"}));
}

TEST_F(Moments, LoadingAsksForTheLargeBannerOnlyOnceThePromptIsSkipped) {
    place<loading_handler>("Loading", "Loader");
    start("Loading");
    settle();
    EXPECT_EQ(trail(), Trail{}); // the tutorial prompt waits
    on<loading_handler>("Loader").SkipButton();
    run(10.2);
    EXPECT_EQ(trail(), (Trail{kBigRequest, kBigDestroy, "scene MainScene"}));
}

TEST_F(Moments, LoadingWithThePromptSkippedBeforeAsksAtOnce) {
    // Set before the scene starts, because the loader decides at its start whether to wait for the
    // prompt: the large banner's request is expected with no button pressed.
    prefs.setInt(keys::Tutorial, 1);
    place<loading_handler>("Loading", "Loader");
    start("Loading");
    EXPECT_EQ(trail(), Trail{kBigRequest});
    run(10.2);
    EXPECT_EQ(trail(), (Trail{kBigRequest, kBigDestroy, "scene MainScene"}));
}

// ---------------------------------------------------------------- mission and bike

struct MissionCase {
    const char* name;
    bool pausedFirst; // a large banner up beforehand, as the pause panel has
    // Takes the world as an argument because the cases are built outside any fixture, when there
    // is no world to capture.
    std::function<void(rc::World&)> act;
    Trail expected;
    // Whether the action leaves BannerAdShared::showBanner false; of the cases below, Home, Rate
    // and MoreApps do.
    bool clearsShowBanner = false;
};

vGameController& controller(rc::World& w) {
    return *w.find("Controller")->getComponent<vGameController>();
}
Transformation& forms(rc::World& w) {
    return *w.find("Forms")->getComponent<Transformation>();
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MissionCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the scene helpers of Moments to the parameter interface, so each MissionCase runs as a
// test of its own in a new fixture.
class Mission : public Moments, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(Mission, AdsOfTheMoment) {
    const MissionCase& c = GetParam();
    // A level in progress: time left, kills to go.
    level_settingShared::missiontime = 100;
    // Five kills needed and none made keep the level open while it settles. The Complete case ends
    // it by setting kill to 5, and the Failed case by cutting missiontime from 100 to 0.5.
    level_settingShared::enemies_count = 5;
    EnemyShared::kill = 0;
    vGameControllerShared::Check_MFailed = false;
    TransformationShared::player_number = 0;
    scene("MainScene", [this](std::vector<rc::GameObject*>& roots) {
        add<vGameController>(roots, world, "Controller");
        add<Transformation>(roots, world, "Forms");
    });
    start("MainScene");
    settle();
    if (c.pausedFirst) {
        // Puts up a large banner for the action to take down. It is requested before the mark, so
        // a case such as Resume expects the destroy but not this request.
        bigBanner().RequestBigBannerAd();
        settle();
    }
    mark();
    c.act(world);
    // Complete and Failed only change class-wide numbers, which the controller acts on in its next
    // update, and a requested scene change also shows in the trail only after a frame.
    frame();
    EXPECT_EQ(trail(), c.expected);
    EXPECT_EQ(BannerAdShared::showBanner, !c.clearsShowBanner);
    // Undoes what an action may have left behind: a changed time scale, and class-wide references
    // to objects that go away with this world.
    world.setTimeScale(1);
    vGameControllerShared::instance.reset();
    TransformationShared::instance.reset();
}

// Each case gives its name, whether a large banner is up first, the action, the exact trail and,
// if needed, the showBanner flag. Home, for example, starts with the banner up and expects its
// destroy, an interstitial and the change to MainMenu, in that order, with showBanner false
// afterwards. The closing lambda turns the name into the test's suffix, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ads, Mission,
    ::testing::Values(
        MissionCase{"Pause", false, [](rc::World& w) { controller(w).pause(); }, {kBigRequest}},
        MissionCase{"Resume",
                    true,
                    [](rc::World& w) { controller(w).resume(); },
                    {kBigDestroy, kInterstitial}},
        MissionCase{"Complete",
                    false,
                    [](rc::World&) { EnemyShared::kill = 5; },
                    {kBigRequest, kInterstitial}},
        MissionCase{"Failed",
                    false,
                    [](rc::World&) { level_settingShared::missiontime = 0.5f; },
                    {kBigRequest, kInterstitial}},
        MissionCase{"Home",
                    true,
                    [](rc::World& w) { controller(w).home(); },
                    {kBigDestroy, kInterstitial, "scene MainMenu"},
                    true},
        MissionCase{"Restart",
                    true,
                    [](rc::World& w) { controller(w).Restart(); },
                    {kBigDestroy, kInterstitial, "scene Loading"}},
        MissionCase{"NextLevel",
                    true,
                    [](rc::World& w) { controller(w).Next_Level(); },
                    {kBigDestroy, kInterstitial, "scene LevelSelection"}},
        MissionCase{
            "Rate", true, [](rc::World& w) { controller(w).Rate_now(); }, {kBigDestroy}, true},
        MissionCase{
            "MoreApps", true, [](rc::World& w) { controller(w).moreapps(); }, {kBigDestroy}, true},
        MissionCase{
            "WatchVideo", false, [](rc::World& w) { controller(w).WatchVideoYes(); }, {kRewarded}},
        MissionCase{"BikePause", false, [](rc::World& w) { forms(w).BikePause(); }, {kBigRequest}},
        MissionCase{"BikeResume",
                    true,
                    [](rc::World& w) { forms(w).BikeResume(); },
                    {kBigDestroy, kInterstitial}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace ads_test
