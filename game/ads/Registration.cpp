/*
 * Ties the ad units' classes, configurable fields and handlers to the strings by which they are
 * looked up. A C++ member can be renamed freely, but changing a string breaks whatever refers to
 * it by that name.
 */
#include "game/GameRegistry.h"
#include "game/ads/AdUnits.h"

void registerAdComponents(rc::Registry& registry) {
    // Only the identifier is a field. The ad object the unit holds is runtime state, created by
    // its own requests, and so is left out; the same goes for the units below.
    registry.add<InterstitialAds>("InterstitialAds")
        .field("AdUnitId", &InterstitialAds::AdUnitId)
        .handler("ShowInterstitial", &InterstitialAds::ShowInterstitial)
        .handler("RequestInterstitial", &InterstitialAds::RequestInterstitial);
    registry.add<RewardedVideo>("RewardedVideo")
        .field("AdUnit", &RewardedVideo::AdUnit)
        .handler("ShowRewardedVideo", &RewardedVideo::ShowRewardedVideo)
        .handler("RequestRewardBasedVideo", &RewardedVideo::RequestRewardBasedVideo);
    registry.add<InterstitialRewarded>("InterstitialRewarded")
        .field("AdUnitID", &InterstitialRewarded::AdUnitID)
        .handler("ShowRewardedInterstitialAd", &InterstitialRewarded::ShowRewardedInterstitialAd)
        .handler("RequestRewardedInterstitial", &InterstitialRewarded::RequestRewardedInterstitial);
    // An AmountOfReward left at 0 counts as unset and is taken from the settings, so configuring 0
    // does not turn the reward off.
    registry.add<videoAdManager>("videoAdManager")
        .field("VideoAdId", &videoAdManager::VideoAdId)
        .field("RewardPlayerPreference", &videoAdManager::RewardPlayerPreference)
        .field("AmountOfReward", &videoAdManager::AmountOfReward)
        .handler("ShowAd", &videoAdManager::ShowAd)
        .handler("ShowRewardedAd", &videoAdManager::ShowRewardedAd)
        .handler("ShowRewardedAd_withoutReward", &videoAdManager::ShowRewardedAd_withoutReward);
    registry.add<BigBannerAd>("BigBannerAd")
        .field("adUnitId", &BigBannerAd::adUnitId)
        .field("Appid", &BigBannerAd::Appid)
        .handler("RequestBigBannerAd", &BigBannerAd::RequestBigBannerAd)
        .handler("HideBigBanner", &BigBannerAd::HideBigBanner)
        .handler("reloadScene", &BigBannerAd::reloadScene);
    // Has no handlers: this unit does all its work in onStart.
    registry.add<BannerAd>("BannerAd").field("adUnitId", &BannerAd::adUnitId).field("Appid", &BannerAd::Appid);
    // Needs no fields, because it finds the units by fixed object names.
    registry.add<DemoScript>("DemoScript")
        .handler("CallInterstitialAd", &DemoScript::CallInterstitialAd)
        .handler("CallRewardedAd", &DemoScript::CallRewardedAd)
        .handler("CallRewardedInterstitialAd", &DemoScript::CallRewardedInterstitialAd)
        .handler("CallVideoAd", &DemoScript::CallVideoAd)
        .handler("CallThirdNetworkAds", &DemoScript::CallThirdNetworkAds);
}
