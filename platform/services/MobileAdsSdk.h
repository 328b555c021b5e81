#pragma once
// The first ad network, as the game uses it: banners, interstitials, the rewarded-video
// singleton and rewarded interstitials. These are interfaces; this build ships the simulated
// network (makeSimulatedMobileAds), which a real SDK binding could replace.
//
// Callbacks and events run from the Services system's end of frame, never inside the call
// that caused them. They may run after the component that asked is gone: capture a Ref and
// check it.

#include "platform/services/AdSimulation.h"

#include <functional>
#include <memory>
#include <string>

namespace rc {

// A new request carries no targeting, keywords or extras.
struct AdRequest {};

struct AdReward {
    double amount = 0;
    std::string type;
};

struct InitializationStatus {
    bool ready = true;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // Puts the banner up once loaded; a destroyed view ignores it.
    virtual void loadAd(const AdRequest& request) = 0;
    // Takes the banner down; destroying it again does nothing.
    virtual void destroy() = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isDestroyed() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded ad once; otherwise does nothing.
    virtual void show() = 0;
};

// The network's one rewarded video. Subscribe to its events before loading.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded video: opening, started, then rewarded (watched to the end) and closed.
    virtual void show() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdStarted;
    std::function<void(const AdReward& reward)> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

class RewardedInterstitialAd {
public:
    virtual ~RewardedInterstitialAd() = default;
    // Shows the ad once; onReward runs when it was watched to the end.
    virtual void show(std::function<void(const AdReward& reward)> onReward) = 0;
    virtual bool wasShown() const = 0;
};

class MobileAdsSdk {
public:
    virtual ~MobileAdsSdk() = default;
    // appId may be empty (the SDK then reads it from the app's own configuration); onComplete,
    // if given, runs once at the next tick.
    virtual void initialize(const std::string& appId,
                            std::function<void(const InitializationStatus&)> onComplete = {}) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdBannerSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
    // completion gets the ad, or null and the error.
    using RewardedInterstitialCompletion =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error)>;
    virtual void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          RewardedInterstitialCompletion completion) = 0;
    // The player taps the ad in front (it opens a browser): the rewarded video's
    // leaving-the-application event. False when no ad of this network is up.
    virtual bool clickTopAd() = 0;
};

// The simulated network. A view the game drops without destroying stays on screen, as a
// real native banner would.
std::unique_ptr<MobileAdsSdk> makeSimulatedMobileAds(AdSimulation& simulation);

} // namespace rc
