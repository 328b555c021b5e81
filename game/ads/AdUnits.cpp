#include "game/ads/AdUnits.h"

#include "game/ads/AdCalls.h"
#include "game/state/PrefKeys.h"
#include "platform/prefs/Settings.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

rc::MobileAdsSdk* mobileAds(rc::World& world) {
    auto* services = world.system<rc::Services>();
    return services ? &services->mobileAds() : nullptr;
}

rc::VideoAdsSdk* videoAds(rc::World& world) {
    auto* services = world.system<rc::Services>();
    return services ? &services->videoAds() : nullptr;
}

// A configured identifier, else the setting; empty (logged once per unit) when neither has one.
std::string identifier(rc::Component& unit, std::string configured, const std::string& settingKey) {
    if (configured.empty()) {
        if (auto* settings = unit.world().system<rc::Settings>()) {
            configured = settings->get(settingKey);
        }
    }
    if (configured.empty()) {
        unit.world().log().info(unit.type() ? unit.type()->name + ": no identifier set (setting \"" + settingKey +
                                                  "\"); this ad unit does nothing"
                                            : "an ad unit has no identifier");
    }
    return configured;
}

template <class T>
T* unitOn(rc::World& world, const char* objectName) {
    rc::GameObject* o = world.find(objectName);
    return o ? o->getComponent<T>() : nullptr;
}

// A double in its plain default text form: 10 -> "10", 2.5 -> "2.5".
std::string plainNumber(double value) {
    char buf[32];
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
    AdUnitId = identifier(*this, AdUnitId, "ads.interstitial");
    RequestInterstitial();
}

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
        RequestInterstitial();
        return;
    }
    if (auto* video = unitOn<videoAdManager>(world(), "AdsManager")) {
        video->ShowAd();
    }
}

// ---------------------------------------------------------------- first network's rewarded video

void RewardedVideo::onStart() {
    AdUnit = identifier(*this, AdUnit, "ads.rewardedVideo");
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!sdk) {
        return;
    }
    rewardBasedVideo = &sdk->rewardBasedVideo();
    // The network's video is one for the process: its handlers log through the live unit.
    rc::Ref<RewardedVideo> self = this;
    auto logInfo = [self](const std::string& line) {
        if (RewardedVideo* unit = self.get()) {
            unit->world().log().info(line);
        }
    };
    rewardBasedVideo->onAdLoaded = [logInfo] { logInfo("HandleRewardBasedVideoLoaded event received"); };
    rewardBasedVideo->onAdFailedToLoad = [logInfo](const std::string& message) {
        logInfo("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    rewardBasedVideo->onAdOpening = [logInfo] { logInfo("HandleRewardBasedVideoOpened event received"); };
    rewardBasedVideo->onAdStarted = [logInfo] { logInfo("HandleRewardBasedVideoStarted event received"); };
    rewardBasedVideo->onAdRewarded = [logInfo](const rc::AdReward& reward) {
        logInfo("HandleRewardBasedVideoRewarded event received for " + plainNumber(reward.amount) + " " + reward.type);
    };
    rewardBasedVideo->onAdClosed = [logInfo, self] {
        logInfo("HandleRewardBasedVideoClosed event received");
        if (RewardedVideo* unit = self.get()) {
            unit->RequestRewardBasedVideo();
        }
    };
    rewardBasedVideo->onAdLeavingApplication = [logInfo] {
        logInfo("HandleRewardBasedVideoLeftApplication event received");
    };
    RequestRewardBasedVideo();
}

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
    AdUnitID = identifier(*this, AdUnitID, "ads.rewardedInterstitial");
    RequestRewardedInterstitial();
}

void InterstitialRewarded::RequestRewardedInterstitial() {
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!sdk || AdUnitID.empty()) {
        return;
    }
    rc::Ref<InterstitialRewarded> self = this;
    sdk->loadRewardedInterstitial(AdUnitID, rc::AdRequest{},
                                  [self](std::shared_ptr<rc::RewardedInterstitialAd> ad, const std::string& error) {
                                      // A failed load keeps the ad held before, if any.
                                      if (InterstitialRewarded* unit = self.get(); unit && ad && error.empty()) {
                                          unit->rewardedinterstial = std::move(ad);
                                      }
                                  });
}

void InterstitialRewarded::ShowRewardedInterstitialAd() {
    if (rewardedinterstial) {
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
    VideoAdId = identifier(*this, VideoAdId, "ads.videoGameId");
    if (auto* settings = world().system<rc::Settings>()) {
        if (RewardPlayerPreference.empty()) {
            RewardPlayerPreference = settings->get("ads.rewardKey");
        }
        if (AmountOfReward == 0) {
            AmountOfReward = settings->getInt("ads.rewardAmount", 0);
        }
    }
    if (rc::VideoAdsSdk* sdk = videoAds(world()); sdk && !VideoAdId.empty()) {
        sdk->initialize(VideoAdId, false);
    }
}

void videoAdManager::ShowAd() {
    rc::VideoAdsSdk* sdk = videoAds(world());
    if (sdk && sdk->isReady(rc::VideoAdsSdk::kDefaultPlacement)) {
        sdk->show(rc::VideoAdsSdk::kDefaultPlacement, [](rc::VideoResult) {});
        return;
    }
    if (auto* rewarded = unitOn<RewardedVideo>(world(), "AdsManager")) {
        rewarded->ShowRewardedVideo();
    }
}

namespace {

void logResult(rc::World& world, rc::VideoResult result) {
    switch (result) {
    case rc::VideoResult::Failed: world.log().error("The ad failed to be shown."); break;
    case rc::VideoResult::Skipped: world.log().info("The ad was skipped before reaching the end."); break;
    case rc::VideoResult::Finished: world.log().info("The ad was successfully shown."); break;
    }
}

} // namespace

void videoAdManager::ShowRewardedAd() {
    rc::VideoAdsSdk* sdk = videoAds(world());
    if (!sdk || !sdk->isReady(rc::VideoAdsSdk::kRewardedPlacement)) {
        return;
    }
    rc::Ref<videoAdManager> self = this;
    rc::World* w = &world();
    sdk->show(rc::VideoAdsSdk::kRewardedPlacement, [self, w](rc::VideoResult result) {
        logResult(*w, result);
        videoAdManager* unit = self.get();
        if (result == rc::VideoResult::Finished && unit && !unit->RewardPlayerPreference.empty()) {
            std::int64_t sum =
                std::int64_t{game::readPref(*w, unit->RewardPlayerPreference, 0)} + unit->AmountOfReward;
            sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            game::writePref(*w, unit->RewardPlayerPreference, static_cast<int>(sum));
        }
    });
}

void videoAdManager::ShowRewardedAd_withoutReward() {
    rc::VideoAdsSdk* sdk = videoAds(world());
    if (!sdk || !sdk->isReady(rc::VideoAdsSdk::kRewardedPlacement)) {
        ShowAd();
        return;
    }
    rc::World* w = &world();
    sdk->show(rc::VideoAdsSdk::kRewardedPlacement, [w](rc::VideoResult result) { logResult(*w, result); });
}

// ---------------------------------------------------------------- banners

void BigBannerAd::onStart() {
    adUnitId = identifier(*this, adUnitId, "ads.bigBanner");
    Appid = identifier(*this, Appid, "ads.appId");
    if (rc::MobileAdsSdk* sdk = mobileAds(world()); sdk && !Appid.empty()) {
        sdk->initialize(Appid);
    }
}

void BigBannerAd::RequestBigBannerAd() {
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!sdk || adUnitId.empty()) {
        return;
    }
    // The view asked for before is dropped, not destroyed.
    bannerView = sdk->createBanner(adUnitId, rc::AdBannerSize::MediumRectangle, rc::AdPosition::BottomLeft);
    request = std::make_shared<rc::AdRequest>();
    bannerView->loadAd(*request);
}

void BigBannerAd::HideBigBanner() {
    if (bannerView) {
        bannerView->destroy();
    }
}

void BigBannerAd::reloadScene() { world().loadScene(0); }

void BannerAd::onStart() {
    adUnitId = identifier(*this, adUnitId, "ads.banner");
    Appid = identifier(*this, Appid, "ads.appId");
    rc::MobileAdsSdk* sdk = mobileAds(world());
    if (!sdk) {
        return;
    }
    if (!Appid.empty()) {
        sdk->initialize(Appid);
    }
    if (showBanner && !adUnitId.empty()) {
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

void DemoScript::CallVideoAd() {
    if (auto* unit = unitOn<videoAdManager>(world(), "AdsManager")) {
        unit->ShowAd();
    }
}

void DemoScript::CallThirdNetworkAds() {}
