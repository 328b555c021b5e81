/*
 * Plays a video ad network on top of AdSimulation, which supplies the load results, the
 * full-screen show and the trace. A successful initialize starts a load for both placements; a
 * fill makes a placement ready, show uses that ad up, and the end of the show requests the next
 * load. The ready and loading flags of each placement carry this cycle.
 */
#include "platform/services/VideoAdsSdk.h"

#include <map>

namespace rc {

namespace {

const std::string kNetwork = "videoAds";

class SimVideoAds final : public VideoAdsSdk {
public:
    explicit SimVideoAds(AdSimulation& sim) : sim_(sim) {
        placements_[kDefaultPlacement];
        placements_[kRewardedPlacement];
    }

    void initialize(const std::string& gameId, bool testMode) override {
        if (initialized_) {
            return;
        }
        testMode_ = testMode;
        sim_.trace(kNetwork, "sdk", "initialize", gameId.empty() ? "failed" : "none");
        if (gameId.empty()) {
            return;
        }
        // Set only for a non-empty id, so a call that failed can be repeated.
        initialized_ = true;
        gameId_ = gameId;
        for (auto& [id, placement] : placements_) {
            load(id);
        }
    }
    bool isInitialized() const override { return initialized_; }
    bool testMode() const override { return testMode_; }

    bool isReady(const std::string& placementId) const override {
        auto it = placements_.find(placementId);
        return it != placements_.end() && it->second.ready;
    }

    void show(const std::string& placementId, std::function<void(VideoResult)> onResult) override {
        auto it = placements_.find(placementId);
        if (it == placements_.end() || !it->second.ready) {
            sim_.trace(kNetwork, unitOf(placementId), "show", "notReady");
            // A refusal is also reported through the simulation, so that onResult need not cope
            // with running inside show.
            sim_.after(0, [onResult = std::move(onResult)] {
                if (onResult) {
                    onResult(VideoResult::Failed);
                }
            });
            return;
        }
        // Cleared before the show starts, so a second show during it is refused as not ready.
        it->second.ready = false;
        std::string id = placementId;
        sim_.showFullScreen(kNetwork, unitOf(id), true,
                            [this, id, onResult = std::move(onResult)](VideoResult r) {
                                // Requested before the caller hears the result, so a handler finds
                                // the reload already asked for.
                                load(id);
                                if (onResult) {
                                    onResult(r);
                                }
                            });
    }

private:
    struct Placement {
        bool ready = false;
        bool loading = false;
    };
    // Names the unit for traces and loads; lookups use the raw id. So show("") finds no placement,
    // is traced under "video" and reports Failed.
    static std::string unitOf(const std::string& placementId) {
        return placementId.empty() ? std::string(kDefaultPlacement) : placementId;
    }
    void load(const std::string& id) {
        Placement& p = placements_[id];
        if (p.loading || p.ready) {
            return;
        }
        p.loading = true;
        // The network serves a placement by the game id.
        sim_.load(kNetwork, unitOf(id), gameId_, [this, id](bool ok, const std::string&) {
            Placement& q = placements_[id];
            q.loading = false;
            q.ready = ok;
        });
    }

    AdSimulation& sim_;
    std::map<std::string, Placement> placements_;
    std::string gameId_;
    bool initialized_ = false;
    bool testMode_ = false;
};

} // namespace

std::unique_ptr<VideoAdsSdk> makeSimulatedVideoAds(AdSimulation& simulation) {
    return std::make_unique<SimVideoAds>(simulation);
}

} // namespace rc
