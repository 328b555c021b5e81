/*
 * Drives the simulated ad services through world time and checks ad state, callbacks and traced
 * "ad" events. A test sets up the simulation through sim, starts a load or show on a service
 * object, steps the clock with run, then compares isLoaded, recorded callbacks or adLines. Load
 * results and callbacks arrive only after the clock has moved, so time must be advanced before an
 * outcome is checked. VideoAds tests begin with the video SDK already initialized, while Ads tests
 * begin with the bare fixture.
 */
#include "ServicesFixture.h"

using namespace rc;
using rc::test::ServicesFixture;

namespace {

using Ads = ServicesFixture;

TEST_F(Ads, LoadsCompleteAfterTheDelayWithTheConfiguredFill) {
    struct Case {
        const char* fill;
        const char* seconds;
        bool loaded;
    };
    // The fills "1" and "0" are the two ends of the probability range, so their outcome is as
    // certain as that of "always" and "never" and does not depend on the world's seed.
    const Case cases[] = {
        {"always", "1", true}, {"never", "1", false}, {"1", "0.5", true}, {"0", "2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fill) + " after " + c.seconds);
        // All four cases share one fixture, so lines left from the previous case would break the
        // exact comparison with adLines below.
        events.clear();
        ASSERT_EQ(sim.apply("sim.adFill", c.fill), "");
        ASSERT_EQ(sim.apply("sim.adLoadSeconds", c.seconds), "");
        auto ad = services.mobileAds().createInterstitial("unit-1");
        ad->loadAd({});
        // For "1" this runs nine frames of 0.1 and stops at 0.9 seconds; the next run adds the
        // tenth. Nine additions of 0.1 give slightly less than 0.9, and the 1e-9 slack in run
        // keeps that rounding from adding a frame, which would load the ad before the first check.
        run(std::stod(c.seconds) - 0.1);
        EXPECT_FALSE(ad->isLoaded());
        run(0.1);
        EXPECT_EQ(ad->isLoaded(), c.loaded);
        EXPECT_EQ(adLines(), (std::vector<std::string>{"interstitial request none",
                                                       std::string("interstitial result ") +
                                                           (c.loaded ? "loaded" : "failed")}));
    }
}

TEST_F(Ads, DelaysRunOnUnscaledTime) {
    // At this scale the one second run below is only about 10 microseconds of scaled time, so the
    // banner can appear only if its load delay ignores the scale.
    world.setTimeScale(0.00001f); // a paused mission asks for its banner
    auto banner = services.mobileAds().createBanner("b", AdBannerSize::MediumRectangle,
                                                    AdPosition::BottomLeft);
    banner->loadAd({});
    run(1);
    ASSERT_EQ(sim.banners().size(), 1u);
    EXPECT_EQ(sim.banners()[0].unit, "bigBanner");
    EXPECT_EQ(sim.banners()[0].width(), 300);
    EXPECT_EQ(sim.banners()[0].height(), 250);
}

TEST_F(Ads, EmptyAdUnitIdFailsAtTheNextTick) {
    RewardBasedVideoAd& video = services.mobileAds().rewardBasedVideo();
    std::vector<std::string> failures;
    // The callback refers to a local of this body while the ad belongs to the longer-lived
    // services, so the world must not be advanced after the body returns.
    video.onAdFailedToLoad = [&](const std::string& m) { failures.push_back(m); };
    video.loadAd({}, "");
    EXPECT_TRUE(failures.empty()); // never inside the call
    world.advance(0.02);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].empty());
    EXPECT_FALSE(video.isLoaded());
}

TEST_F(Ads, ProbableFillRepeatsWithTheSeed) {
    // Each call builds its own World, so the random sequence starts from the seed and not from
    // wherever the fixture's world has got to. The result is one letter per load, such as "L-LL",
    // which makes two runs comparable as strings.
    auto outcomes = [](std::uint64_t seed) {
        World w(seed);
        auto& s = w.addSystem<Services>(w);
        EXPECT_EQ(s.adSimulation().apply("sim.adFill", "0.5"), "");
        std::string out;
        // With an even chance, 32 loads that all end the same way are very unlikely, so the string
        // should hold both letters.
        for (int i = 0; i < 32; ++i) {
            auto ad = s.mobileAds().createInterstitial("u");
            ad->loadAd({});
            w.advance(1);
            out += ad->isLoaded() ? 'L' : '-';
        }
        return out;
    };
    std::string a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('-'), std::string::npos);
}

TEST_F(Ads, SettingsRejectBadKeysAndValues) {
    // Covers an unknown result name, a fill above 1, a fill that is neither a number nor a known
    // word, a negative time, a number with trailing text and an unknown key.
    const std::pair<const char*, const char*> bad[] = {
        {"sim.videoResult", "won"},  {"sim.adFill", "1.5"},       {"sim.adFill", "sometimes"},
        {"sim.adLoadSeconds", "-1"}, {"sim.adShowSeconds", "5s"}, {"sim.adSpeed", "1"},
    };
    for (auto [key, value] : bad) {
        // An empty string from apply means the setting was accepted; any other text is the error.
        EXPECT_NE(sim.apply(key, value), "") << key << "=" << value;
    }
    EXPECT_EQ(sim.apply("sim.videoResult", "skipped"), "");
    EXPECT_EQ(sim.settings().videoResult, VideoResult::Skipped);
}

// The base fixture is built first, so services exists when sdk binds to it. The second run in the
// constructor lets initialization and the first loads finish. Events traced meanwhile stay in
// events, so a test that indexes adLines must clear them first.
struct VideoAds : ServicesFixture {
    VideoAdsSdk& sdk = services.videoAds();
    VideoAds() {
        sdk.initialize("game-1", false);
        run(1);
    }
};

TEST_F(VideoAds, EachResultReachesItsCallbackExactlyOnce) {
    for (VideoResult expected :
         {VideoResult::Finished, VideoResult::Skipped, VideoResult::Failed}) {
        SCOPED_TRACE(videoResultName(expected));
        events.clear();
        sim.settings().videoResult = expected;
        // The second and third rounds depend on the reload that the previous round waited for at
        // its end.
        ASSERT_TRUE(sdk.isReady(VideoAdsSdk::kRewardedPlacement));
        std::vector<VideoResult> results;
        sdk.show(VideoAdsSdk::kRewardedPlacement, [&](VideoResult r) { results.push_back(r); });
        EXPECT_FALSE(sdk.isReady(VideoAdsSdk::kRewardedPlacement));
        run(20); // past the show, and the next ad has loaded
        // Comparing the whole vector catches a second callback as well as a wrong result.
        EXPECT_EQ(results, std::vector<VideoResult>{expected});
        // Only the first two lines are compared, because the 20 seconds also cover the next load,
        // which may add lines of its own.
        EXPECT_EQ(adLines()[0], "rewardedVideo show none");
        EXPECT_EQ(adLines()[1], std::string("rewardedVideo result ") + videoResultName(expected));
        EXPECT_TRUE(sdk.isReady(VideoAdsSdk::kRewardedPlacement));
    }
}

TEST_F(VideoAds, FullScreenAdIsVisibleAndThePlayerCanCloseItOnce) {
    std::vector<VideoResult> results;
    sdk.show(VideoAdsSdk::kDefaultPlacement, [&](VideoResult r) { results.push_back(r); });
    run(2);
    const FullScreenAd* top = sim.topAd();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->unit, "video");
    EXPECT_TRUE(top->video);
    // Two seconds into the show three remain, so the full length is five seconds. The tolerance
    // absorbs the rounding of twenty added frames.
    EXPECT_NEAR(top->remaining(sim.now()), 3, 1e-6);
    EXPECT_TRUE(sim.closeTopAd());
    // Runs well past the three seconds that were left, so a second callback at the natural end of
    // the show would appear in results.
    run(10);
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Skipped});
    EXPECT_EQ(sim.topAd(), nullptr);
    EXPECT_FALSE(sim.closeTopAd());
}

TEST_F(VideoAds, ScriptCanEndTheTopAdWithAResult) {
    std::vector<VideoResult> results;
    sdk.show(VideoAdsSdk::kRewardedPlacement, [&](VideoResult r) { results.push_back(r); });
    // No frame passes between show and this call, so the ad must already be on top when show
    // returns.
    EXPECT_TRUE(sim.endTopAd(VideoResult::Finished));
    run(10);
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Finished});
}

TEST_F(VideoAds, ShowingWhatIsNotReadyReportsFailedOnce) {
    for (const char* placement : {"video", "bonusVideo"}) {
        SCOPED_TRACE(placement);
        std::vector<VideoResult> results;
        // A ready placement is used up by a first show, so the checked show finds nothing loaded.
        // A placement that is not ready goes straight to the checked show.
        if (sdk.isReady(placement)) {
            sdk.show(placement, nullptr); // the ad goes up; its placement reloads afterwards
        }
        sdk.show(placement, [&](VideoResult r) { results.push_back(r); });
        run(0.1);
        EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Failed});
    }
}

TEST_F(Ads, VideoNetworkWithoutAGameIdNeverGetsReady) {
    services.videoAds().initialize("", false);
    run(5);
    EXPECT_FALSE(services.videoAds().isReady("video"));
    // The whole list is compared, so a load request after the failed initialization would also
    // fail the test.
    EXPECT_EQ(adLines(), std::vector<std::string>{"sdk initialize failed"});
}

TEST_F(Ads, FirstNetworkRewardedVideoRaisesItsEventsByResult) {
    struct Case {
        VideoResult result;
        std::vector<std::string> events;
    };
    // A skipped video opens and starts but gives no reward, and a failed one raises only the
    // closing event.
    const Case cases[] = {
        {VideoResult::Finished, {"opening", "started", "rewarded 1 coins", "closed"}},
        {VideoResult::Skipped, {"opening", "started", "closed"}},
        {VideoResult::Failed, {"closed"}},
    };
    RewardBasedVideoAd& video = services.mobileAds().rewardBasedVideo();
    std::vector<std::string> seen;
    video.onAdLoaded = [&] { seen.push_back("loaded"); };
    video.onAdOpening = [&] { seen.push_back("opening"); };
    video.onAdStarted = [&] { seen.push_back("started"); };
    video.onAdRewarded = [&](const AdReward& r) {
        seen.push_back("rewarded " + std::to_string(int(r.amount)) + " " + r.type);
    };
    video.onAdClosed = [&] { seen.push_back("closed"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(videoResultName(c.result));
        video.loadAd({}, "rv-1");
        run(1);
        // Checking and clearing the load event here leaves only the events of the show for the
        // comparison with c.events.
        ASSERT_EQ(seen, std::vector<std::string>{"loaded"});
        seen.clear();
        // Set after the load and before the show, so the result must be taken from the settings no
        // earlier than show.
        sim.settings().videoResult = c.result;
        video.show();
        EXPECT_FALSE(video.isLoaded());
        run(10);
        EXPECT_EQ(seen, c.events);
        seen.clear();
    }
}

TEST_F(Ads, InterstitialShowsOncePerLoad) {
    auto ad = services.mobileAds().createInterstitial("i-1");
    ad->loadAd({});
    run(1);
    ad->show();
    // The first show has spent the load, so this one is traced as notReady and puts up no second
    // ad. Its line comes before "closed" because the first ad needs time to end.
    ad->show();
    ASSERT_NE(sim.topAd(), nullptr);
    EXPECT_EQ(sim.fullScreenAds().size(), 1u);
    run(5);
    EXPECT_EQ(sim.topAd(), nullptr);
    EXPECT_EQ(adLines(),
              (std::vector<std::string>{"interstitial request none", "interstitial result loaded",
                                        "interstitial show none", "interstitial show notReady",
                                        "interstitial result closed"}));
}

TEST_F(Ads, DestroyingABannerTwiceDestroysItOnce) {
    auto banner = services.mobileAds().createBanner("bb", AdBannerSize::MediumRectangle,
                                                    AdPosition::BottomLeft);
    banner->loadAd({});
    run(1);
    ASSERT_EQ(sim.banners().size(), 1u);
    banner->destroy();
    banner->destroy();
    EXPECT_TRUE(sim.banners().empty());
    banner->loadAd({}); // a destroyed view stays down
    run(2);
    EXPECT_TRUE(sim.banners().empty());
    // One destroy line for two calls, and no request line after it, show that calls on a destroyed
    // view are not traced either.
    EXPECT_EQ(adLines(),
              (std::vector<std::string>{"bigBanner request none", "bigBanner result loaded",
                                        "bigBanner destroy none"}));
}

TEST_F(Ads, DroppedBannerStaysOnScreenUntilDestroyed) {
    auto small = services.mobileAds().createBanner("s", AdBannerSize::Banner, AdPosition::Top);
    small->loadAd({});
    // The caller's handle goes away while the load is still pending, so the load has to finish
    // without it.
    small.reset();
    run(1);
    ASSERT_EQ(sim.banners().size(), 1u);
    EXPECT_EQ(sim.banners()[0].unit, "banner");
    EXPECT_EQ(sim.banners()[0].position, AdPosition::Top);
}

TEST_F(Ads, RewardedInterstitialDeliversAnAdOrAnErrorAndRewardsOnce) {
    std::shared_ptr<RewardedInterstitialAd> held;
    std::string error;
    auto completion = [&](std::shared_ptr<RewardedInterstitialAd> ad, const std::string& e) {
        // A failed load passes null and leaves held alone, while error is overwritten on every
        // completion. The empty error after the second load therefore shows that success reports
        // no message.
        if (ad)
            held = ad;
        error = e;
    };
    services.mobileAds().loadRewardedInterstitial("", {}, completion);
    run(0.1);
    EXPECT_EQ(held, nullptr);
    EXPECT_FALSE(error.empty());
    services.mobileAds().loadRewardedInterstitial("ri-1", {}, completion);
    run(1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(error, "");
    int rewards = 0;
    held->show([&](const AdReward&) { ++rewards; });
    held->show([&](const AdReward&) { ++rewards; }); // already shown
    run(10);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(held->wasShown());
}

TEST_F(Ads, InitializeCompletesAtTheNextFrame) {
    int completions = 0;
    services.mobileAds().initialize("", [&](const InitializationStatus&) { ++completions; });
    EXPECT_EQ(completions, 0);
    world.advance(0.02);
    // The count is read after two frames, so a completion that repeated on the second one would be
    // seen.
    world.advance(0.02);
    EXPECT_EQ(completions, 1);
}

TEST(AdsLifetime, AViewKeptPastItsWorldDoesNothing) {
    // Declared outside the block so that it outlives the World, which is destroyed with the load
    // still pending. The calls after the block must not reach into the destroyed services.
    std::shared_ptr<BannerView> kept;
    {
        World w;
        auto& s = w.addSystem<Services>(w);
        kept = s.mobileAds().createBanner("b", AdBannerSize::Banner, AdPosition::Top);
        kept->loadAd({});
    }
    kept->destroy();
    kept->loadAd({});
    EXPECT_TRUE(kept->isDestroyed());
}

} // namespace
