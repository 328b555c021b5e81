#pragma once
// The game's ad units. Four sit on the object named "AdsManager" (interstitial, the first
// network's rewarded video, the rewarded interstitial, the second network's videos), the
// large banner on "BigBannerAd", and the small banner wherever a BannerAd is placed. Ad
// identifiers are settings (a value configured on the unit wins); a unit missing any of its
// settings does nothing, said in one log line when it starts.
//
// Interstitials fall back in a fixed chain: the first network's interstitial, else the second
// network's default video, else the first network's rewarded video. Only the second network's
// "rewardedVideo" placement grants anything: AmountOfReward added to the preference named by
// RewardPlayerPreference.

#include "game/state/SharedState.h"
#include "platform/core/World.h"
#include "platform/services/MobileAdsSdk.h"
#include "platform/services/VideoAdsSdk.h"

#include <memory>
#include <string>

class InterstitialAds : public rc::Behaviour {
public:
    std::string AdUnitId;
    std::shared_ptr<rc::InterstitialAd> interstitial;

    void onStart() override;
    void ShowInterstitial();
    void RequestInterstitial();
};

class RewardedVideo : public rc::Behaviour {
public:
    std::string AdUnit;
    rc::RewardBasedVideoAd* rewardBasedVideo = nullptr;

    void onStart() override;
    void ShowRewardedVideo();
    void RequestRewardBasedVideo();
};

class InterstitialRewarded : public rc::Behaviour {
public:
    std::string AdUnitID;
    std::shared_ptr<rc::RewardedInterstitialAd> rewardedinterstial;

    void onStart() override;
    void ShowRewardedInterstitialAd();
    void RequestRewardedInterstitial();
};

class videoAdManager : public rc::Behaviour {
public:
    std::string VideoAdId;
    std::string RewardPlayerPreference;
    int AmountOfReward = 0; // 0: taken from the settings

    void onStart() override;
    void ShowAd();
    void ShowRewardedAd();
    void ShowRewardedAd_withoutReward();

private:
    bool configured_ = false;
};

class BigBannerAd : public rc::Behaviour {
public:
    std::string adUnitId;
    std::string Appid;
    std::shared_ptr<rc::BannerView> bannerView;
    std::shared_ptr<rc::AdRequest> request;

    void onStart() override;
    void RequestBigBannerAd();
    void HideBigBanner();
    void reloadScene();

private:
    bool configured_ = false;
};

class BannerAd : public rc::Behaviour, public BannerAdShared {
public:
    std::string adUnitId;
    std::string Appid;
    // The small banner, process-wide; nothing in the game takes it down.
    static inline std::shared_ptr<rc::BannerView> bannerView;

    void onStart() override;
};

// Button-bindable shortcuts to the units, through the same object names.
class DemoScript : public rc::Behaviour {
public:
    void CallInterstitialAd();
    void CallRewardedAd();
    void CallRewardedInterstitialAd();
    void CallVideoAd();
    void CallThirdNetworkAds();
};
