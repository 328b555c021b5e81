/*
 * Implements the ad network on top of AdSimulation, which does the loading, showing and tracing
 * while the objects here keep each ad's state. A load sets up a callback that records the outcome,
 * and a show uses up what was loaded. Banners, interstitials and rewarded interstitials reach the
 * simulation through a weak Core owned by the SDK object, and lock it on every use; the rewarded
 * video is a member of that SDK object and refers to the simulation directly. Load callbacks of
 * banners and interstitials hold their ad weakly too, so a pending load does not keep it alive.
 */
#include "platform/services/MobileAdsSdk.h"

#include <algorithm>
#include <vector>

namespace rc {

namespace {

const std::string kNetwork = "mobileAds";

// What the simulated objects share. They hold it weakly: a view kept in a static past the end
// of its world then does nothing instead of touching a simulation that is gone.
struct Core {
    AdSimulation& sim;
    // These strong pointers keep a banner alive after the game drops its own; the banner holds
    // Core weakly, so the two form no ownership cycle.
    std::vector<std::shared_ptr<BannerView>> liveBanners; // loaded or loading, not destroyed
    explicit Core(AdSimulation& s) : sim(s) {}
};

// Must be owned by a shared_ptr, as createBanner arranges, because loading and destroying call
// shared_from_this.
class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::weak_ptr<Core> core, std::string adUnitId, AdBannerSize size,
              AdPosition position)
        : core_(std::move(core)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    }

    const char* unit() const { return size_ == AdBannerSize::Banner ? "banner" : "bigBanner"; }

    void loadAd(const AdRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed_) {
            return;
        }
        // The SDK keeps a view it was asked to load until it is destroyed.
        if (std::find(core->liveBanners.begin(), core->liveBanners.end(), shared_from_this()) ==
            core->liveBanners.end()) {
            core->liveBanners.push_back(shared_from_this());
        }
        std::weak_ptr<SimBanner> self = shared_from_this();
        core->sim.load(kNetwork, unit(), adUnitId_, [self](bool ok, const std::string&) {
            auto b = self.lock();
            // The view may have been destroyed while the load was running; putting it up then
            // would leave a banner that destroy no longer takes down.
            if (b && ok && !b->destroyed_) {
                b->putUp();
            }
        });
    }

    void destroy() override {
        if (destroyed_) {
            return;
        }
        // Set before anything else, and even when the world is gone, so that a repeated call
        // returns early and a load still under way puts nothing up.
        destroyed_ = true;
        auto core = core_.lock();
        if (!core) {
            return;
        }
        core->sim.trace(kNetwork, unit(), "destroy", "none");
        // A view destroyed before its load finished has no banner on screen to remove.
        if (screenId_) {
            core->sim.removeBanner(screenId_);
            screenId_ = 0;
        }
        auto self = shared_from_this(); // keep alive while it leaves the list
        std::erase(core->liveBanners, std::static_pointer_cast<BannerView>(self));
    }

    bool isLoaded() const override { return screenId_ != 0; }
    bool isDestroyed() const override { return destroyed_; }

private:
    void putUp() {
        auto core = core_.lock();
        // A second successful load finds the banner already up and leaves it, so one view has at
        // most one banner on screen.
        if (core && !screenId_) {
            screenId_ = core->sim.addBanner(unit(), size_, position_);
        }
    }

    std::weak_ptr<Core> core_;
    std::string adUnitId_;
    AdBannerSize size_;
    AdPosition position_;
    bool destroyed_ = false;
    // Zero means no banner is on screen; isLoaded relies on this.
    int screenId_ = 0;
};

class SimInterstitial final : public InterstitialAd,
                              public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(std::weak_ptr<Core> core, std::string adUnitId)
        : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

    void loadAd(const AdRequest&) override {
        auto core = core_.lock();
        // A load under way or an ad still waiting to be shown makes another request a no-op. After
        // a failure both flags are false, so the game can try again.
        if (!core || loading_ || loaded_) {
            return;
        }
        loading_ = true;
        std::weak_ptr<SimInterstitial> self = shared_from_this();
        core->sim.load(kNetwork, "interstitial", adUnitId_, [self](bool ok, const std::string&) {
            if (auto i = self.lock()) {
                i->loading_ = false;
                i->loaded_ = ok;
            }
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        auto core = core_.lock();
        if (!core) {
            return;
        }
        if (!loaded_) {
            core->sim.trace(kNetwork, "interstitial", "show", "notReady");
            return;
        }
        loaded_ = false; // one show per load
        core->sim.showFullScreen(kNetwork, "interstitial", false, nullptr);
    }

private:
    std::weak_ptr<Core> core_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
};

// Moves from loading to loaded to showing and back to idle, with at most one flag set at a time. A
// new load is accepted only when idle.
class SimRewardedVideo final : public RewardBasedVideoAd {
public:
    explicit SimRewardedVideo(AdSimulation& sim) : sim_(sim) {}

    void loadAd(const AdRequest&, const std::string& adUnitId) override {
        if (loading_ || loaded_ || showing_) {
            return;
        }
        loading_ = true;
        sim_.load(kNetwork, "rewardedVideo", adUnitId, [this](bool ok, const std::string& message) {
            // The flags change before the events fire, so a handler for a failed load can call
            // loadAd again at once and a handler for a loaded one can call show.
            loading_ = false;
            loaded_ = ok;
            if (ok) {
                fire(onAdLoaded);
            } else if (onAdFailedToLoad) {
                onAdFailedToLoad(message);
            }
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!loaded_) {
            sim_.trace(kNetwork, "rewardedVideo", "show", "notReady");
            return;
        }
        loaded_ = false;
        showing_ = true;
        // The outcome setting is read at the time of the show: one set to fail skips the opening
        // and started events but still reaches the closed event.
        bool fails = sim_.settings().videoResult == VideoResult::Failed;
        if (!fails) {
            sim_.after(0, [this] {
                fire(onAdOpening);
                fire(onAdStarted);
            });
        }
        sim_.showFullScreen(kNetwork, "rewardedVideo", true, [this](VideoResult result) {
            // Cleared before the closed event, since loadAd refuses while showing_ is set and a
            // reload from that handler would be lost.
            showing_ = false;
            // The reward comes before the closed event, and only for a video watched to the end.
            // Amount and type are read from the settings at that moment.
            if (result == VideoResult::Finished && onAdRewarded) {
                onAdRewarded({sim_.settings().rewardAmount, sim_.settings().rewardType});
            }
            // A failed show closes too, so the game's reload on close still happens.
            fire(onAdClosed);
        });
    }
    bool showing() const { return showing_; }
    void leaveApplication() { fire(onAdLeavingApplication); }

private:
    // Events without a subscriber are empty functions, and calling an empty std::function throws.
    static void fire(const std::function<void()>& event) {
        if (event) {
            event();
        }
    }
    AdSimulation& sim_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
};

// Exists only once its load has succeeded, so it has no loading state.
class SimRewardedInterstitial final : public RewardedInterstitialAd {
public:
    explicit SimRewardedInterstitial(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    void show(std::function<void(const AdReward&)> onReward) override {
        auto core = core_.lock();
        if (!core) {
            return;
        }
        if (shown_) {
            core->sim.trace(kNetwork, "rewardedInterstitial", "show", "notReady");
            return;
        }
        // Never reset, so another ad needs another load. A show after the world has gone returns
        // earlier and leaves wasShown false.
        shown_ = true;
        AdSimulation& sim = core->sim;
        sim.showFullScreen(
            kNetwork, "rewardedInterstitial", true,
            [&sim, onReward = std::move(onReward)](VideoResult result) {
                if (result == VideoResult::Finished && onReward) {
                    onReward({sim.settings().rewardAmount, sim.settings().rewardType});
                }
            });
    }
    bool wasShown() const override { return shown_; }

private:
    std::weak_ptr<Core> core_;
    bool shown_ = false;
};

// Owns the only lasting strong reference to Core; the ads lock it just for the length of a call.
// Once this object is destroyed, ads the game still holds find the lock empty and do nothing.
class SimMobileAds final : public MobileAdsSdk {
public:
    explicit SimMobileAds(AdSimulation& sim) : core_(std::make_shared<Core>(sim)), video_(sim) {}

    void initialize(const std::string&,
                    std::function<void(const InitializationStatus&)> onComplete) override {
        core_->sim.trace(kNetwork, "sdk", "initialize", "none");
        // The completion is queued rather than called here, so the caller's own set-up finishes
        // first.
        if (onComplete) {
            core_->sim.after(
                0, [onComplete = std::move(onComplete)] { onComplete(InitializationStatus{}); });
        }
    }
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdBannerSize size,
                                             AdPosition position) override {
        return std::make_shared<SimBanner>(core_, adUnitId, size, position);
    }
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override {
        return std::make_shared<SimInterstitial>(core_, adUnitId);
    }
    RewardBasedVideoAd& rewardBasedVideo() override { return video_; }
    void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest&,
                                  RewardedInterstitialCompletion completion) override {
        // The pending load carries a weak reference, so it does not prolong Core's life, and hands
        // it on to the new ad.
        std::weak_ptr<Core> weak = core_;
        core_->sim.load(
            kNetwork, "rewardedInterstitial", adUnitId,
            [weak, completion = std::move(completion)](bool ok, const std::string& message) {
                // Without a completion the result is dropped and no ad object is made.
                if (!completion) {
                    return;
                }
                if (ok) {
                    completion(std::make_shared<SimRewardedInterstitial>(weak), "");
                } else {
                    completion(nullptr, message);
                }
            });
    }
    // True for any ad of this network in front, but only a rewarded video raises the leaving
    // event; clicking an interstitial just returns true.
    bool clickTopAd() override {
        const FullScreenAd* top = core_->sim.topAd();
        if (!top || top->network != kNetwork) {
            return false;
        }
        if (top->unit == "rewardedVideo" && video_.showing()) {
            video_.leaveApplication();
        }
        return true;
    }

private:
    std::shared_ptr<Core> core_;
    SimRewardedVideo video_;
};

} // namespace

std::unique_ptr<MobileAdsSdk> makeSimulatedMobileAds(AdSimulation& simulation) {
    return std::make_unique<SimMobileAds>(simulation);
}

} // namespace rc
