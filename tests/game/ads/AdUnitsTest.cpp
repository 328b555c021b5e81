/*
 * Drives the game's ad units against simulated networks and checks what they leave behind: ad
 * events, log lines and the saved score. A test sets fills and settings, calls start() to load the
 * scene and run its first frame, then settle() to let the 1 second loads finish. After mark() it
 * uses a unit and compares trail() with the shows and banner calls since that point. Tests that
 * wait for a video's end run 5.2 seconds, just over the 5 seconds an ad stays up.
 */
#include "tests/game/ads/AdsFixture.h"

#include <algorithm>
#include <cctype>

namespace ads_test {
namespace {

// Counts the ad events from index `from` on that match. An empty unitName matches each unit of the
// network. Unlike trail(), it can also count the loads of full-screen ads.
int adCount(const std::vector<rc::TraceEvent>& events, std::size_t from, const std::string& network,
            const std::string& unitName, const std::string& call) {
    int n = 0;
    for (std::size_t i = from; i < events.size(); ++i) {
        const auto& e = events[i];
        n += e.kind == "ad" && e.text("network") == network &&
             (unitName.empty() || e.text("unit") == unitName) && e.text("call") == call;
    }
    return n;
}

// ---------------------------------------------------------------- interstitial and its fallbacks

struct ChainCase {
    const char* name;
    bool fillAtStart;         // false: every load of the start fails
    bool reloadRewardedVideo; // then only the first network's rewarded video loads again
    Trail shown;
};

// Test names and ctest's listing show the case by its name, not its bytes.
void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class Chain : public AdsWorld, public ::testing::WithParamInterface<ChainCase> {};

// The rows fix the order of the fallbacks. With the start's loads filled, the second network's
// video wins although the first network's rewarded video is loaded too. With those loads failed
// and only the rewarded video loaded again, the chain gets as far as that one. With neither, the
// trail stays empty.
TEST_P(Chain, AShowBeforeTheInterstitialLoadedGoesDownTheChain) {
    const ChainCase& c = GetParam();
    sim().settings().fill = c.fillAtStart ? rc::AdFill::Always : rc::AdFill::Never;
    start();
    settle();
    sim().settings().fill = rc::AdFill::Always;
    if (c.reloadRewardedVideo) {
        unit<RewardedVideo>().RequestRewardBasedVideo();
        settle();
    }
    // A new interstitial is on its way, not loaded yet.
    unit<InterstitialAds>().RequestInterstitial();
    // No frame runs between the request and the show, so the load cannot finish in between. A
    // loaded interstitial would show itself and leave the fallbacks untested.
    ASSERT_FALSE(unit<InterstitialAds>().interstitial->isLoaded());
    mark();
    unit<InterstitialAds>().ShowInterstitial();
    EXPECT_EQ(trail(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, Chain,
    ::testing::Values(
        ChainCase{"SecondNetworksVideo", true, false, {"videoAds.video show"}},
        ChainCase{"FirstNetworksRewardedVideo", false, true, {"mobileAds.rewardedVideo show"}},
        ChainCase{"Nothing", false, false, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsWorld, TwoInterstitialsInARowTheSecondFallsBackWhileTheNextLoads) {
    start();
    settle();
    mark();
    auto& inter = unit<InterstitialAds>();
    auto first = inter.interstitial;
    // The first show asks for the next interstitial at once, so the second call in the same frame
    // finds one still loading and falls back.
    inter.ShowInterstitial();
    inter.ShowInterstitial();
    EXPECT_EQ(trail(), (Trail{"mobileAds.interstitial show", "videoAds.video show"}));
    // The shown one is replaced by a fresh load, which serves the next show.
    EXPECT_NE(inter.interstitial, first);
    // One request for two shows: the fallback does not ask again while a load is under way.
    EXPECT_EQ(adCount(events, mark_, "mobileAds", "interstitial", "request"), 1);
    settle();
    mark();
    inter.ShowInterstitial();
    EXPECT_EQ(trail(), (Trail{"mobileAds.interstitial show"}));
}

// ---------------------------------------------------------------- second network's rewarded video

struct RewardCase {
    rc::VideoResult result;
    bool withReward;
    std::string line; // level, then text
    int coinsAdded;
};

std::string caseName(const RewardCase& c) {
    return std::string(rc::videoResultName(c.result)) +
           (c.withReward ? "WithReward" : "WithoutReward");
}

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << caseName(c);
}

class Reward : public AdsWorld, public ::testing::WithParamInterface<RewardCase> {};

// From a score of 250, the finished video with a reward ends at 350 and the other five rows stay
// at 250. The log line depends on the result alone, not on whether a reward was due.
TEST_P(Reward, OnlyAFinishedRewardedVideoAddsTheAmount) {
    const RewardCase& c = GetParam();
    prefs.setInt(keys::Score, 250);
    start();
    settle();
    sim().settings().videoResult = c.result;
    mark();
    std::size_t logFrom = world.log().lines().size();
    if (c.withReward) {
        unit<videoAdManager>().ShowRewardedAd();
    } else {
        unit<videoAdManager>().ShowRewardedAd_withoutReward();
    }
    run(5.2);
    EXPECT_EQ(trail(), (Trail{"videoAds.rewardedVideo show"}));
    EXPECT_EQ(logSince(logFrom), (std::vector<std::string>{c.line}));
    EXPECT_EQ(pref(keys::Score), 250 + c.coinsAdded);
}

// logSince() adds the leading "E " or "I " for the level, so these constants compare severity as
// well as text.
const std::string kFailed = "E The ad failed to be shown.";
const std::string kSkipped = "I The ad was skipped before reaching the end.";
const std::string kFinished = "I The ad was successfully shown.";

INSTANTIATE_TEST_SUITE_P(
    Ads, Reward,
    ::testing::Values(RewardCase{rc::VideoResult::Finished, true, kFinished, 100},
                      RewardCase{rc::VideoResult::Skipped, true, kSkipped, 0},
                      RewardCase{rc::VideoResult::Failed, true, kFailed, 0},
                      RewardCase{rc::VideoResult::Finished, false, kFinished, 0},
                      RewardCase{rc::VideoResult::Skipped, false, kSkipped, 0},
                      RewardCase{rc::VideoResult::Failed, false, kFailed, 0}),
    [](const auto& p) { return caseName(p.param); });

TEST_F(AdsWorld, RewardedPlacementNotReadyShowsNothingOrTheDefaultVideoWithoutReward) {
    start();
    settle();
    auto& video = unit<videoAdManager>();
    video.ShowRewardedAd(); // the placement is busy until this one ends
    mark();
    std::size_t logFrom = world.log().lines().size();
    video.ShowRewardedAd();
    EXPECT_EQ(trail(), Trail{});
    video.ShowRewardedAd_withoutReward();
    EXPECT_EQ(trail(), (Trail{"videoAds.video show"}));
    run(5.2);
    // Only the first video's reward.
    EXPECT_EQ(pref(keys::Score), 100);
    auto lines = logSince(logFrom);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kFinished), 1);
}

// The payout must not depend on the component that asked for the video: the scene change replaces
// AdsManager with MainMenu's own while the video runs, and the 100 coins still arrive, once.
TEST_F(AdsWorld, TheRewardIsOwedWhenTheUnitIsGoneBeforeTheVideoEnds) {
    start();
    settle();
    unit<videoAdManager>().ShowRewardedAd();
    world.loadScene("MainMenu");
    run(5.2);
    EXPECT_EQ(pref(keys::Score), 100);
}

// ---------------------------------------------------------------- first network's rewarded video

TEST_F(AdsWorld, FirstNetworksRewardedVideoLogsEachEventAndGrantsNothing) {
    sim().settings().rewardAmount = 2.5;
    start();
    settle();
    EXPECT_TRUE(world.log().contains("HandleRewardBasedVideoLoaded event received"));
    std::size_t logFrom = world.log().lines().size();
    unit<RewardedVideo>().ShowRewardedVideo();
    frame();
    // The click comes one frame into the video, so its line stands after Opened and Started and
    // before the reward.
    EXPECT_TRUE(services->mobileAds().clickTopAd());
    // The video closes about 5 seconds in and the next load takes 1 second more, so 5.2 seconds
    // end before that load's message; the settle() below brings it.
    run(5.2);
    EXPECT_EQ(
        logSince(logFrom),
        (std::vector<std::string>{"I HandleRewardBasedVideoOpened event received",
                                  "I HandleRewardBasedVideoStarted event received",
                                  "I HandleRewardBasedVideoLeftApplication event received",
                                  "I HandleRewardBasedVideoRewarded event received for 2.5 coins",
                                  "I HandleRewardBasedVideoClosed event received"}));
    // The fallback of -1 tells a score that was never written from one written as 0.
    EXPECT_EQ(pref(keys::Score, -1), -1);
    // Closing asked for the next video.
    logFrom = world.log().lines().size();
    settle();
    EXPECT_EQ(logSince(logFrom),
              (std::vector<std::string>{"I HandleRewardBasedVideoLoaded event received"}));
    EXPECT_TRUE(unit<RewardedVideo>().rewardBasedVideo->isLoaded());
}

// Ten seconds leave room for several 1 second loads, so a retry would show up as a second request
// or message. Comparing the whole log also shows that the other units' failed loads write nothing.
TEST_F(AdsWorld, AFailedRewardedVideoLoadIsLoggedAndNotRetried) {
    sim().settings().fill = rc::AdFill::Never;
    start();
    run(10);
    EXPECT_EQ(logSince(0),
              (std::vector<std::string>{
                  "I HandleRewardBasedVideoFailedToLoad event received with message: No fill"}));
    EXPECT_EQ(adCount(events, 0, "mobileAds", "rewardedVideo", "request"), 1);
}

// ---------------------------------------------------------------- rewarded interstitial

TEST_F(AdsWorld, RewardedInterstitialWithNoneHeldFallsBackAndGrantsNothing) {
    sim().settings().fill = rc::AdFill::Never;
    start();
    settle();
    sim().settings().fill = rc::AdFill::Always;
    unit<RewardedVideo>().RequestRewardBasedVideo();
    settle();
    ASSERT_EQ(unit<InterstitialRewarded>().rewardedinterstial, nullptr);
    mark();
    unit<InterstitialRewarded>().ShowRewardedInterstitialAd();
    run(5.2);
    EXPECT_EQ(trail(), (Trail{"mobileAds.rewardedVideo show"}));
    EXPECT_EQ(pref(keys::Score, -1), -1);
}

TEST_F(AdsWorld, AShownRewardedInterstitialStaysHeldUntilTheNextLoadSucceeds) {
    start();
    settle();
    auto& unitRi = unit<InterstitialRewarded>();
    auto held = unitRi.rewardedinterstial;
    ASSERT_NE(held, nullptr);
    mark();
    // Must come before the show, which asks for the replacement at once; that load then fails and
    // the old ad stays in the field.
    sim().settings().fill = rc::AdFill::Never;
    unitRi.ShowRewardedInterstitialAd();
    EXPECT_EQ(trail(), (Trail{"mobileAds.rewardedInterstitial show"}));
    EXPECT_EQ(adCount(events, mark_, "mobileAds", "rewardedInterstitial", "request"), 1);
    run(5.2);
    EXPECT_EQ(unitRi.rewardedinterstial, held); // the reload failed
    EXPECT_EQ(pref(keys::Score, -1), -1);
    sim().settings().fill = rc::AdFill::Always;
    unitRi.RequestRewardedInterstitial();
    settle();
    EXPECT_NE(unitRi.rewardedinterstial, held);
}

// ---------------------------------------------------------------- large banner and the demo panel

TEST_F(AdsWorld, HidingTheLargeBannerBeforeAndAfterRequests) {
    start();
    settle();
    mark();
    bigBanner().HideBigBanner(); // never asked for: nothing to take down
    EXPECT_EQ(trail(), Trail{});

    bigBanner().RequestBigBannerAd();
    settle();
    ASSERT_EQ(bannersUp("bigBanner"), 1);
    auto first = bigBanner().bannerView;
    bigBanner().HideBigBanner();
    bigBanner().HideBigBanner();
    EXPECT_EQ(bannersUp("bigBanner"), 0);
    EXPECT_EQ(trail(), (Trail{"mobileAds.bigBanner request", "mobileAds.bigBanner destroy"}));

    // The next request puts up a fresh view; one hidden while loading never shows.
    bigBanner().RequestBigBannerAd();
    EXPECT_NE(bigBanner().bannerView, first);
    settle();
    EXPECT_EQ(bannersUp("bigBanner"), 1);
    bigBanner().HideBigBanner();
    bigBanner().RequestBigBannerAd();
    // Hidden within the 1 second load, which settle() outlasts, so a view that survived the hide
    // would be up by the check.
    bigBanner().HideBigBanner();
    settle();
    EXPECT_EQ(bannersUp("bigBanner"), 0);
}

TEST_F(AdsWorld, DemoInterstitialLeavesOnlyTheInterstitialOnScreen) {
    scene("Ads", [this](std::vector<rc::GameObject*>& roots) {
        auto& o = staged("AdDemo");
        o.addComponent<DemoScript>();
        roots.push_back(&o);
    });
    start();
    settle();
    mark();
    world.find("AdDemo")->getComponent<DemoScript>()->CallInterstitialAd();
    EXPECT_EQ(trail(), (Trail{"mobileAds.interstitial show", "mobileAds.bigBanner request",
                              "mobileAds.bigBanner destroy"}));
    // 1.2 seconds are enough for a banner to load yet short of the interstitial's 5, so the
    // interstitial must still be on top.
    settle();
    EXPECT_EQ(bannersUp("bigBanner"), 0);
    ASSERT_NE(sim().topAd(), nullptr);
    EXPECT_EQ(sim().topAd()->unit, "interstitial");
}

// ---------------------------------------------------------------- settings

struct MissingCase {
    const char* key;
    std::vector<std::string> complaining; // units that say so, one line each
    std::vector<std::string> silent;      // "network.unit" ("network." for all) never asked for
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.key;
}

class Missing : public AdsWorld, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(Missing, AUnitWithoutItsSettingDoesNothingAndSaysSoOnce) {
    const MissingCase& c = GetParam();
    // Must precede start(), which writes the remaining keys to the settings file.
    settings.erase(c.key);
    scene("Ads", [this](std::vector<rc::GameObject*>& roots) {
        // The standard scene has no BannerAd, so the ads.banner and ads.appId rows need this one.
        auto& o = staged("TopBanner");
        o.addComponent<BannerAd>();
        roots.push_back(&o);
    });
    start();
    settle();
    // The units are used as well as started, so one that complained again on a call would break
    // the expected single line.
    bigBanner().RequestBigBannerAd();
    unit<InterstitialAds>().ShowInterstitial();
    unit<videoAdManager>().ShowRewardedAd();
    settle();

    std::vector<std::string> complaints;
    for (const auto& line : world.log().lines()) {
        if (line.text.find(c.key) != std::string::npos) {
            EXPECT_EQ(line.level, rc::LogLevel::Error) << line.text;
            // The text up to the colon is the unit's name. The lists are compared in log order, so
            // for ads.appId BigBannerAd must come before BannerAd.
            complaints.push_back(line.text.substr(0, line.text.find(':')));
        }
    }
    EXPECT_EQ(complaints, c.complaining);
    for (const auto& silent : c.silent) {
        // "mobileAds.banner" splits into network and unit; "videoAds." gives an empty unit, which
        // adCount() takes as all of them.
        std::string network = silent.substr(0, silent.find('.'));
        std::string unitName = silent.substr(silent.find('.') + 1);
        for (const char* call : {"initialize", "request", "show"}) {
            EXPECT_EQ(adCount(events, 0, network, unitName, call), 0) << silent << " " << call;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ads, Missing,
    ::testing::Values(
        MissingCase{"ads.interstitial", {"InterstitialAds"}, {"mobileAds.interstitial"}},
        MissingCase{"ads.rewardedVideo", {"RewardedVideo"}, {"mobileAds.rewardedVideo"}},
        MissingCase{"ads.rewardedInterstitial",
                    {"InterstitialRewarded"},
                    {"mobileAds.rewardedInterstitial"}},
        MissingCase{"ads.bigBanner", {"BigBannerAd"}, {"mobileAds.bigBanner"}},
        MissingCase{"ads.banner", {"BannerAd"}, {"mobileAds.banner"}},
        MissingCase{
            "ads.appId", {"BigBannerAd", "BannerAd"}, {"mobileAds.bigBanner", "mobileAds.banner"}},
        MissingCase{"ads.videoGameId", {"videoAdManager"}, {"videoAds."}},
        MissingCase{"ads.rewardKey", {"videoAdManager"}, {"videoAds."}},
        MissingCase{"ads.rewardAmount", {"videoAdManager"}, {"videoAds."}}),
    [](const auto& p) {
        // Skips "ads." because gtest names may not hold a dot: "ads.bigBanner" becomes
        // "BigBanner". The cast below keeps toupper() within the range it is defined for.
        std::string name = p.param.key + 4;
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    });

TEST_F(AdsWorld, AllSettingsPresentNoUnitComplains) {
    scene("Ads", [this](std::vector<rc::GameObject*>& roots) {
        auto& o = staged("TopBanner");
        o.addComponent<BannerAd>();
        roots.push_back(&o);
    });
    start();
    settle();
    for (const auto& line : world.log().lines()) {
        EXPECT_EQ(line.text.find("no setting"), std::string::npos) << line.text;
    }
    // The test never asks for this banner, so its being up shows that BannerAd requests it by
    // itself once the scene runs.
    EXPECT_EQ(bannersUp("banner"), 1);
}

} // namespace
} // namespace ads_test
