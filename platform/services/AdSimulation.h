#pragma once
// The simulated side of both ad networks: load delays and fills, what a full-screen ad on
// screen looks like, how it ends, and the "ad" trace events. The simulated SDKs build on it;
// the window draws its banners and full-screen ads and closes them; scripts and tests set its
// settings and end ads.
//
// Time: every delay and countdown runs on unscaled time, as network loads and video players
// do, so an ad requested on a paused screen (time scale 0 or 0.00001) still loads and plays.
// Work is done in tick() (the Services system's end of frame): a callback never runs inside
// the call that asked for it.
//
// Trace vocabulary, kind "ad":
//   network  "mobileAds" (first network) | "videoAds" (second network)
//   unit     "sdk" (initialisation), "banner" (320x50), "bigBanner" (300x250),
//            "interstitial", "rewardedVideo" (the first network's rewarded video, or the
//            second network's placement of that name), "rewardedInterstitial", "video" (the
//            second network's default placement); other placements by their id
//   call     "initialize" | "request" (a load started) | "show" | "destroy" |
//            "result" (a load completed, or a shown ad ended)
//   result   "none" (initialize, request, show, destroy) | "notReady" (show refused: nothing
//            loaded, already shown or destroyed) | "loaded" | "failed" (a load, or a show) |
//            "finished" | "skipped" (a shown video) | "closed" (a shown interstitial)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rc {

class World;

enum class AdFill { Always, Never, Probability };
enum class VideoResult { Finished, Skipped, Failed };
const char* videoResultName(VideoResult result);

struct AdSimulationSettings {
    double loadSeconds = 1;       // "sim.adLoadSeconds"
    AdFill fill = AdFill::Always; // "sim.adFill": always | never | a probability 0..1
    double fillProbability = 1;
    VideoResult videoResult = VideoResult::Finished; // "sim.videoResult"
    double showSeconds = 5;  // "sim.adShowSeconds": how long a full-screen ad stays up
    double rewardAmount = 1; // what the first network's rewarded video grants
    std::string rewardType = "coins";
};

enum class AdBannerSize { Banner, MediumRectangle }; // 320x50, 300x250
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct BannerOnScreen {
    int id = 0;
    std::string unit; // "banner" or "bigBanner"
    AdBannerSize size = AdBannerSize::Banner;
    AdPosition position = AdPosition::Top;
    double since = 0;
    int width() const { return size == AdBannerSize::Banner ? 320 : 300; }
    int height() const { return size == AdBannerSize::Banner ? 50 : 250; }
};

// A full-screen ad in front of the game.
struct FullScreenAd {
    int id = 0;
    std::string network;
    std::string unit;
    bool video = false; // a video ends finished/skipped/failed; an interstitial just closes
    double since = 0;
    double duration = 0;
    double remaining(double now) const {
        return duration - (now - since) > 0 ? duration - (now - since) : 0;
    }
};

class AdSimulation {
public:
    explicit AdSimulation(World& world);

    AdSimulationSettings& settings() { return settings_; }
    // Sets one "sim.*" setting from text; "" or what is wrong with the key or value.
    std::string apply(const std::string& key, const std::string& value);

    double now() const;
    // Runs what is due, in due order; work scheduled meanwhile waits for the next tick.
    void tick();
    void after(double seconds, std::function<void()> task);
    std::size_t pendingCount() const { return tasks_.size(); }

    void trace(const std::string& network, const std::string& unit, const std::string& call,
               const std::string& result);

    // Starts a load: traces the request, then after the load delay rolls the fill (the
    // world's random numbers in Probability mode) and calls done(ok, message) once. An
    // empty ad unit id fails at the next tick.
    void load(const std::string& network, const std::string& unit, const std::string& adUnitId,
              std::function<void(bool ok, const std::string& message)> done);

    // Puts a full-screen ad up; after showSeconds it ends with the configured result (a video)
    // or closes. end is called exactly once. A video configured to fail never goes on screen
    // and reports Failed at the next tick.
    void showFullScreen(const std::string& network, const std::string& unit, bool video,
                        std::function<void(VideoResult)> end);
    const std::vector<FullScreenAd>& fullScreenAds() const { return shown_; }
    // The ad the player sees: the one put up last.
    const FullScreenAd* topAd() const { return shown_.empty() ? nullptr : &shown_.back(); }
    // The player closes the top ad: a video whose countdown has not run out is skipped.
    bool closeTopAd();
    // Ends the top ad now with the given result (scripts and tests).
    bool endTopAd(VideoResult result);

    int addBanner(const std::string& unit, AdBannerSize size, AdPosition position);
    void removeBanner(int id);
    const std::vector<BannerOnScreen>& banners() const { return banners_; }

private:
    struct Task {
        double due;
        std::uint64_t sequence;
        std::function<void()> run;
    };
    struct Ending {
        int id;
        std::function<void(VideoResult)> end;
    };
    bool rollFill();
    void endAd(int id, std::optional<VideoResult> forced);

    World& world_;
    AdSimulationSettings settings_;
    std::vector<Task> tasks_;
    std::uint64_t nextSequence_ = 1;
    std::vector<FullScreenAd> shown_;
    std::vector<Ending> endings_;
    std::vector<BannerOnScreen> banners_;
    int nextId_ = 1;
};

} // namespace rc
