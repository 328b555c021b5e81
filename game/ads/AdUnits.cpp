/*
 * Loads and shows interstitials, videos and banners through two ad SDKs, both reached through the
 * world's Services system. Each unit fills its empty identifiers from the settings when it starts,
 * and asks an SDK for ads only once it has them. Units keep no pointers to one another: they look
 * each other up by object name at the moment of use, and that is how a show call with nothing
 * ready passes to the next unit. SDK callbacks can run after the unit that set them is gone, so
 * they hold a checked reference to it, or the world, instead of a bare pointer to the unit.
 */
#include "game/ads/AdUnits.h"

#include "game/ads/AdCalls.h"
#include "game/state/PrefKeys.h"
#include "platform/prefs/Settings.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace {

// Null when the world has no Services system; callers test for this and skip their ad work.
rc::MobileAdsSdk* mobileAds(rc::World& world) {
    auto* services = world.system<rc::Services>();
    return services ? &services->mobileAds() : nullptr;
}

rc::VideoAdsSdk* videoAds(rc::World& world) {
    auto* services = world.system<rc::Services>();
    return services ? &services->videoAds() : nullptr;
}

// Fills each setting the unit was not configured with from the game's settings. A unit that
// still misses any does nothing; it says so in one line naming the missing keys.
struct Needed {
    // Written in place, so it must point at something that outlives the takeSettings call: a field
    // of the unit, or a local of its onStart.
    std::string* value;
    const char* key;
};

// Returns true only when every value ends up non-empty. A value that already has text is left
// alone, which is what lets a configured identifier win over the settings.
bool takeSettings(rc::Component& unit, const char* unitName, std::initializer_list<Needed> needed) {
    auto* settings = unit.world().system<rc::Settings>();
    std::string missing;
    for (const Needed& n : needed) {
        // Without a Settings system the value stays empty and is reported below just like a key
        // with no text.
        if (n.value->empty() && settings) {
            *n.value = settings->get(n.key);
        }
        if (n.value->empty()) {
            // The separator depends on whether a key was listed before: two missing keys read
            // "ads.bigBanner", "ads.appId".
            missing += std::string(missing.empty() ? "\"" : ", \"") + n.key + "\"";
        }
    }
    if (missing.empty()) {
        return true;
    }
    unit.world().log().error(std::string(unitName) + ": no setting " + missing +
                             "; this ad unit does nothing");
    return false;
}

// Gives null both when no object has that name and when the object lacks the component, so callers
// need a single test.
template <class T> T* unitOn(rc::World& world, const char* objectName) {
    rc::GameObject* o = world.find(objectName);
    return o ? o->getComponent<T>() : nullptr;
}

// A double in its plain default text form: 10 -> "10", 2.5 -> "2.5".
std::string plainNumber(double value) {
    char buf[32];
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3. The longest
    // results, such as -1.23456789012345e-308, take 22 characters and fit the buffer.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

} // namespace

// ---------------------------------------------------------------- calls from the rest of the game

namespace ads {

void requestBigBanner(rc::World& world) {
    if (auto* unit = unitOn<BigBannerAd>(world, "BigBannerAd")) {
        unit->RequestBigBannerAd();
    }
}

void hideBigBanner(rc::World& world) {
    if (auto* unit = unitOn<BigBannerAd>(world, "BigBannerAd")) {
        unit->HideBigBanner();
    }
}

void showInterstitial(rc::World& world) {
    if (auto* unit = unitOn<InterstitialAds>(world, "AdsManager")) {
        unit->ShowInterstitial();
    }
}

void showRewardedAd(rc::World& world) {
    if (auto* unit = unitOn<videoAdManager>(world, "AdsManager")) {
        unit->ShowRewardedAd();
    }
}

} // namespace ads

// ---------------------------------------------------------------- interstitial

void InterstitialAds::onStart() {
    if (takeSettings(*this, "InterstitialAds", {{&AdUnitId, "ads.interstitial"}})) {
        RequestInterstitial();
    }
}

// Makes a new ad object for each load. Nothing here waits for the load; ShowInterstitial finds out
// through isLoaded whether it has finished.
void InterstitialAds::RequestInterstitial() {
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!sdk || AdUnitId.empty()) {
        return;
    }
    interstitial = sdk->createInterstitial(AdUnitId);
    interstitial->loadAd(rc::AdRequest{});
}

void InterstitialAds::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        // Must follow show(): the request replaces the held ad, so in the other order show() would
        // go to one that has only begun to load.
        RequestInterstitial();
        return;
    }
    if (auto* video = unitOn<videoAdManager>(world(), "AdsManager")) {
        video->ShowAd();
    }
}

// ---------------------------------------------------------------- first network's rewarded video

void RewardedVideo::onStart() {
    rc::MobileAdsSdk* sdk = mobileAds(world());
    // takeSettings stands first so that a missing identifier is logged even when there is no SDK.
    if (!takeSettings(*this, "RewardedVideo", {{&AdUnit, "ads.rewardedVideo"}}) || !sdk) {
        return;
    }
    // Borrowed from the SDK, which keeps the object; the unit must not delete it.
    rewardBasedVideo = &sdk->rewardBasedVideo();
    // The network's video is one for the process: its handlers log through the live unit.
    rc::Ref<RewardedVideo> self = this;
    // The handlers stay on the SDK's object after this unit is destroyed. From then on get() gives
    // null and the event is dropped, where a captured this would dangle.
    auto logInfo = [self](const std::string& line) {
        if (RewardedVideo* unit = self.get()) {
            unit->world().log().info(line);
        }
    };
    // Assigning replaces the handlers an earlier unit left behind, so the unit that started last
    // hears the events.
    rewardBasedVideo->onAdLoaded = [logInfo] {
        logInfo("HandleRewardBasedVideoLoaded event received");
    };
    rewardBasedVideo->onAdFailedToLoad = [logInfo](const std::string& message) {
        logInfo("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    rewardBasedVideo->onAdOpening = [logInfo] {
        logInfo("HandleRewardBasedVideoOpened event received");
    };
    rewardBasedVideo->onAdStarted = [logInfo] {
        logInfo("HandleRewardBasedVideoStarted event received");
    };
    // Only logs: an amount of 10 and a type of "coins" end the line with "received for 10 coins".
    rewardBasedVideo->onAdRewarded = [logInfo](const rc::AdReward& reward) {
        logInfo("HandleRewardBasedVideoRewarded event received for " + plainNumber(reward.amount) +
                " " + reward.type);
    };
    // Closing is what loads the next video, so ShowRewardedVideo makes no request of its own.
    rewardBasedVideo->onAdClosed = [logInfo, self] {
        logInfo("HandleRewardBasedVideoClosed event received");
        if (RewardedVideo* unit = self.get()) {
            unit->RequestRewardBasedVideo();
        }
    };
    rewardBasedVideo->onAdLeavingApplication = [logInfo] {
        logInfo("HandleRewardBasedVideoLeftApplication event received");
    };
    // Comes after the handlers are set, so that the loaded or failed event of this first load has
    // somewhere to go.
    RequestRewardBasedVideo();
}

// The pointer is set only in onStart, once the identifier is known, so a button pressed earlier or
// on an unconfigured unit has no effect.
void RewardedVideo::RequestRewardBasedVideo() {
    if (rewardBasedVideo && !AdUnit.empty()) {
        rewardBasedVideo->loadAd(rc::AdRequest{}, AdUnit);
    }
}

void RewardedVideo::ShowRewardedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
    }
}

// ---------------------------------------------------------------- rewarded interstitial

void InterstitialRewarded::onStart() {
    if (takeSettings(*this, "InterstitialRewarded", {{&AdUnitID, "ads.rewardedInterstitial"}})) {
        RequestRewardedInterstitial();
    }
}

void InterstitialRewarded::RequestRewardedInterstitial() {
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!sdk || AdUnitID.empty()) {
        return;
    }
    rc::Ref<InterstitialRewarded> self = this;
    sdk->loadRewardedInterstitial(
        AdUnitID, rc::AdRequest{},
        [self](std::shared_ptr<rc::RewardedInterstitialAd> ad, const std::string& error) {
            // A failed load keeps the ad held before, if any.
            if (InterstitialRewarded* unit = self.get(); unit && ad && error.empty()) {
                unit->rewardedinterstial = std::move(ad);
            }
        });
}

void InterstitialRewarded::ShowRewardedInterstitialAd() {
    // No isLoaded test is needed: the load callback stores an ad only when one was delivered
    // without an error.
    if (rewardedinterstial) {
        // The reward is ignored; showing this ad changes no preference.
        rewardedinterstial->show([](const rc::AdReward&) {});
        RequestRewardedInterstitial();
        return;
    }
    if (auto* video = unitOn<videoAdManager>(world(), "AdsManager")) {
        video->ShowAd();
    }
}

// ---------------------------------------------------------------- second network

void videoAdManager::onStart() {
    // Puts the number through the same missing-settings check as the texts, with empty standing
    // for "not configured". A configured 25 becomes "25" and the setting is not consulted; 0
    // becomes empty, so "ads.rewardAmount" must exist.
    std::string amount = AmountOfReward != 0 ? std::to_string(AmountOfReward) : "";
    configured_ = takeSettings(*this, "videoAdManager",
                               {{&VideoAdId, "ads.videoGameId"},
                                {&RewardPlayerPreference, "ads.rewardKey"},
                                {&amount, "ads.rewardAmount"}});
    if (!configured_) {
        return;
    }
    // The check above only proved that the setting has text; here it is read as a number, with 0
    // if it is not one. The Settings system needs no null test, because with a zero field nothing
    // else could have filled the amount.
    if (AmountOfReward == 0) {
        AmountOfReward = world().system<rc::Settings>()->getInt("ads.rewardAmount", 0);
    }
    if (rc::VideoAdsSdk* sdk = videoAds(world())) {
        sdk->initialize(VideoAdId, false);
    }
}

void videoAdManager::ShowAd() {
    rc::VideoAdsSdk* sdk = videoAds(world());
    if (sdk && sdk->isReady(rc::VideoAdsSdk::kDefaultPlacement)) {
        sdk->show(rc::VideoAdsSdk::kDefaultPlacement, [](rc::VideoResult) {});
        return;
    }
    // Last link of the chain: if that unit has no loaded video either, nothing is shown.
    if (auto* rewarded = unitOn<RewardedVideo>(world(), "AdsManager")) {
        rewarded->ShowRewardedVideo();
    }
}

namespace {

// Shared by both uses of the rewarded placement. Only a failure counts as an error; a skipped
// video is ordinary information.
void logResult(rc::World& world, rc::VideoResult result) {
    switch (result) {
    case rc::VideoResult::Failed:
        world.log().error("The ad failed to be shown.");
        break;
    case rc::VideoResult::Skipped:
        world.log().info("The ad was skipped before reaching the end.");
        break;
    case rc::VideoResult::Finished:
        world.log().info("The ad was successfully shown.");
        break;
    }
}

} // namespace

// Does nothing when no rewarded video is ready. It does not fall back to ShowAd, whose videos
// would add nothing to the preference.
void videoAdManager::ShowRewardedAd() {
    rc::VideoAdsSdk* sdk = videoAds(world());
    if (!configured_ || !sdk || !sdk->isReady(rc::VideoAdsSdk::kRewardedPlacement)) {
        return;
    }
    // The reward is fixed when the video starts: it is owed even if this unit is gone by the
    // time the video ends.
    rc::World* w = &world();
    sdk->show(rc::VideoAdsSdk::kRewardedPlacement,
              [w, key = RewardPlayerPreference, amount = AmountOfReward](rc::VideoResult result) {
                  logResult(*w, result);
                  // A skipped or failed video leaves the preference as it was.
                  if (result == rc::VideoResult::Finished) {
                      // The balance is read when the video ends, so changes made while it played
                      // are kept. Adding in 64 bits avoids int overflow before the clamp:
                      // 2147483640 + 25 is stored as 2147483647. The lower bound matters for a
                      // negative amount.
                      std::int64_t sum = std::int64_t{game::readPref(*w, key, 0)} + amount;
                      sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max());
                      game::writePref(*w, key, static_cast<int>(sum));
                  }
              });
}

// Plays the same placement as ShowRewardedAd, but its callback only logs. With nothing ready it
// takes the ordinary fallback chain.
void videoAdManager::ShowRewardedAd_withoutReward() {
    rc::VideoAdsSdk* sdk = videoAds(world());
    if (!configured_ || !sdk || !sdk->isReady(rc::VideoAdsSdk::kRewardedPlacement)) {
        ShowAd();
        return;
    }
    rc::World* w = &world();
    sdk->show(rc::VideoAdsSdk::kRewardedPlacement,
              [w](rc::VideoResult result) { logResult(*w, result); });
}

// ---------------------------------------------------------------- banners

void BigBannerAd::onStart() {
    configured_ =
        takeSettings(*this, "BigBannerAd", {{&adUnitId, "ads.bigBanner"}, {&Appid, "ads.appId"}});
    if (rc::MobileAdsSdk* sdk = mobileAds(world()); sdk && configured_) {
        sdk->initialize(Appid);
    }
}

// configured_ is false until onStart has found both identifiers, so a request made before then is
// ignored.
void BigBannerAd::RequestBigBannerAd() {
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!sdk || !configured_) {
        return;
    }
    // The view asked for before is dropped, not destroyed.
    bannerView =
        sdk->createBanner(adUnitId, rc::AdBannerSize::MediumRectangle, rc::AdPosition::BottomLeft);
    request = std::make_shared<rc::AdRequest>();
    bannerView->loadAd(*request);
}

void BigBannerAd::HideBigBanner() {
    if (bannerView) {
        bannerView->destroy();
    }
}

// Goes to the scene at index 0, whichever scene is current.
void BigBannerAd::reloadScene() {
    world().loadScene(0);
}

void BannerAd::onStart() {
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!takeSettings(*this, "BannerAd", {{&adUnitId, "ads.banner"}, {&Appid, "ads.appId"}}) ||
        !sdk) {
        return;
    }
    // Runs whether or not the banner is wanted; showBanner decides only about the view.
    sdk->initialize(Appid);
    if (showBanner) {
        bannerView = sdk->createBanner(adUnitId, rc::AdBannerSize::Banner, rc::AdPosition::Top);
        bannerView->loadAd(rc::AdRequest{});
    }
}

// ---------------------------------------------------------------- demo panel

void DemoScript::CallInterstitialAd() {
    ads::showInterstitial(world());
    ads::requestBigBanner(world());
    ads::hideBigBanner(world());
}

// Goes straight to the first network's video, without trying the interstitial or the second
// network.
void DemoScript::CallRewardedAd() {
    if (auto* unit = unitOn<RewardedVideo>(world(), "AdsManager")) {
        unit->ShowRewardedVideo();
    }
}

void DemoScript::CallRewardedInterstitialAd() {
    if (auto* unit = unitOn<InterstitialRewarded>(world(), "AdsManager")) {
        unit->ShowRewardedInterstitialAd();
    }
}

// May still end in the first network's video, since ShowAd falls back to it.
void DemoScript::CallVideoAd() {
    if (auto* unit = unitOn<videoAdManager>(world(), "AdsManager")) {
        unit->ShowAd();
    }
}

void DemoScript::CallThirdNetworkAds() {}
