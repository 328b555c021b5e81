#pragma once
// The second ad network: placements that are shown and report finished, skipped or failed.
// An interface; this build ships the simulated network (makeSimulatedVideoAds).
//
// After initialisation every placement loads (load delay and fill of the simulation) and is
// ready once filled; a shown placement loads its next ad when the show ends. A placement whose
// load did not fill stays not ready until the next initialisation. The result callback runs
// exactly once, from the Services system's end of frame: showing a placement that is not
// ready reports Failed.

#include "platform/services/AdSimulation.h"

#include <functional>
#include <memory>
#include <string>

namespace rc {

class VideoAdsSdk {
public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    virtual ~VideoAdsSdk() = default;
    // A second call does nothing; an empty game id fails and nothing becomes ready.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool testMode() const = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show(const std::string& placementId,
                      std::function<void(VideoResult)> onResult) = 0;
};

std::unique_ptr<VideoAdsSdk> makeSimulatedVideoAds(AdSimulation& simulation);

} // namespace rc
