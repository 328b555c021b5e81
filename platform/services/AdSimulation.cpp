/*
 * Stands in for the ad networks by turning loads and full-screen ads into timed tasks on one
 * shared list. Nothing completes by itself: tick() has to be called for a due task to trace its
 * outcome and then call the requester back. A full-screen ad can end through its timer or earlier
 * through a close, and both paths meet in endAd, which lets only the first one through. Banners
 * have no timer and stay listed until they are removed.
 */
#include "platform/services/AdSimulation.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cstdlib>

namespace rc {

const char* videoResultName(VideoResult result) {
    switch (result) {
    case VideoResult::Finished:
        return "finished";
    case VideoResult::Skipped:
        return "skipped";
    case VideoResult::Failed:
        return "failed";
    }
    // Reached only by a value outside the enum.
    return "failed";
}

AdSimulation::AdSimulation(World& world) : world_(world) {}

double AdSimulation::now() const {
    return world_.clock().unscaledTime;
}

// Succeeds only when strtod consumes the whole text: "0.5" passes, while "0.5s" stops at the s and
// is refused. out may be written even on failure, so check the return value before using it.
static bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// A value is checked before it is stored, so a refused one leaves the settings as they were.
std::string AdSimulation::apply(const std::string& key, const std::string& value) {
    double d = 0;
    if (key == "sim.videoResult") {
        if (value == "finished") {
            settings_.videoResult = VideoResult::Finished;
        } else if (value == "skipped") {
            settings_.videoResult = VideoResult::Skipped;
        } else if (value == "failed") {
            settings_.videoResult = VideoResult::Failed;
        } else {
            return key + ": expected finished, skipped or failed, got \"" + value + "\"";
        }
        return "";
    }
    if (key == "sim.adFill") {
        if (value == "always") {
            settings_.fill = AdFill::Always;
        } else if (value == "never") {
            settings_.fill = AdFill::Never;
        } else if (parseNumber(value, d) && d >= 0 && d <= 1) {
            settings_.fill = AdFill::Probability;
            settings_.fillProbability = d;
        } else {
            return key + ": expected always, never or a probability from 0 to 1, got \"" + value +
                   "\"";
        }
        return "";
    }
    if (key == "sim.adLoadSeconds" || key == "sim.adShowSeconds") {
        if (!parseNumber(value, d) || d < 0) {
            return key + ": expected a number of seconds, 0 or more, got \"" + value + "\"";
        }
        (key == "sim.adLoadSeconds" ? settings_.loadSeconds : settings_.showSeconds) = d;
        return "";
    }
    return "unknown ad simulation setting \"" + key + "\"";
}

// A negative delay counts as zero: at time 10, a delay of 2 is due at 12 and a delay of -3 at 10.
// The sequence number records the order of scheduling, which breaks ties in tick().
void AdSimulation::after(double seconds, std::function<void()> task) {
    tasks_.push_back({now() + std::max(0.0, seconds), nextSequence_++, std::move(task)});
}

void AdSimulation::tick() {
    if (tasks_.empty()) {
        return;
    }
    // Take what is due now; tasks scheduled by these go to the next tick.
    double t = now() + kTimeTolerance;
    std::vector<Task> due;
    // The index stays put after an erase because the next task slides into the freed slot. With t
    // at 2 and due times 1, 3, 2, the first and last are taken and the 3 stays.
    for (std::size_t i = 0; i < tasks_.size();) {
        if (tasks_[i].due <= t) {
            due.push_back(std::move(tasks_[i]));
            tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    // The tasks run from the local list, so one that calls after() can grow tasks_ without
    // disturbing this loop.
    for (Task& task : due) {
        task.run();
    }
}

void AdSimulation::trace(const std::string& network, const std::string& unit,
                         const std::string& call, const std::string& result) {
    world_.trace().emit("ad",
                        {{"network", network}, {"unit", unit}, {"call", call}, {"result", result}});
}

// Draws a random number only in Probability mode, so Always and Never leave the world's random
// sequence untouched.
bool AdSimulation::rollFill() {
    switch (settings_.fill) {
    case AdFill::Always:
        return true;
    case AdFill::Never:
        return false;
    case AdFill::Probability:
        return world_.random().value01() < settings_.fillProbability;
    }
    return false;
}

void AdSimulation::load(const std::string& network, const std::string& unit,
                        const std::string& adUnitId,
                        std::function<void(bool, const std::string&)> done) {
    trace(network, unit, "request", "none");
    auto finish = [this, network, unit, done = std::move(done)](bool ok,
                                                                const std::string& message) {
        trace(network, unit, "result", ok ? "loaded" : "failed");
        if (done) {
            done(ok, message);
        }
    };
    if (adUnitId.empty()) {
        after(0, [finish] { finish(false, "Invalid request: empty ad unit id"); });
        return;
    }
    // The delay is fixed when the load starts, but the fill is rolled when it completes, so a fill
    // setting changed in between still counts.
    after(settings_.loadSeconds, [this, finish] {
        bool filled = rollFill();
        finish(filled, filled ? "" : "No fill");
    });
}

void AdSimulation::showFullScreen(const std::string& network, const std::string& unit, bool video,
                                  std::function<void(VideoResult)> end) {
    trace(network, unit, "show", "none");
    // Only a video can fail to show; an interstitial ignores the configured result and goes up as
    // usual.
    if (video && settings_.videoResult == VideoResult::Failed) {
        after(0, [this, network, unit, end = std::move(end)] {
            trace(network, unit, "result", "failed");
            if (end) {
                end(VideoResult::Failed);
            }
        });
        return;
    }
    int id = nextId_++;
    shown_.push_back({id, network, unit, video, now(), settings_.showSeconds});
    // Each shown ad has exactly one ending with the same id. endAd relies on this and uses the
    // ending it finds without a check, so add and remove the two together.
    endings_.push_back({id, std::move(end)});
    after(settings_.showSeconds, [this, id] { endAd(id, std::nullopt); });
}

// Without a forced result, a video takes the one configured at the moment it ends, not when it was
// shown. The timer of an ad closed early stays queued; when it fires, the id is no longer found
// and nothing happens.
void AdSimulation::endAd(int id, std::optional<VideoResult> forced) {
    auto ad = std::find_if(shown_.begin(), shown_.end(),
                           [id](const FullScreenAd& a) { return a.id == id; });
    if (ad == shown_.end()) {
        return; // closed already
    }
    auto ending = std::find_if(endings_.begin(), endings_.end(),
                               [id](const Ending& e) { return e.id == id; });
    // The ad and its callback are taken out before the erases invalidate the iterators. The
    // callback runs last, when the ad is already off the lists, so it can show another ad or close
    // the next one.
    FullScreenAd done = *ad;
    std::function<void(VideoResult)> end = std::move(ending->end);
    shown_.erase(ad);
    endings_.erase(ending);
    VideoResult result = forced.value_or(settings_.videoResult);
    if (!done.video) {
        // An interstitial has no outcome; its callback hears Finished.
        result = VideoResult::Finished;
    }
    trace(done.network, done.unit, "result", done.video ? videoResultName(result) : "closed");
    if (end) {
        end(result);
    }
}

bool AdSimulation::closeTopAd() {
    if (shown_.empty()) {
        return false;
    }
    const FullScreenAd& top = shown_.back();
    endAd(top.id, top.video ? std::optional(VideoResult::Skipped) : std::nullopt);
    return true;
}

bool AdSimulation::endTopAd(VideoResult result) {
    if (shown_.empty()) {
        return false;
    }
    // For an interstitial the given result has no effect, as endAd replaces it.
    endAd(shown_.back().id, result);
    return true;
}

int AdSimulation::addBanner(const std::string& unit, AdBannerSize size, AdPosition position) {
    // Banners and full-screen ads draw from the same counter, so their ids never coincide.
    int id = nextId_++;
    banners_.push_back({id, unit, size, position, now()});
    return id;
}

// An id that is not on screen is ignored, so removing a banner twice does no harm.
void AdSimulation::removeBanner(int id) {
    std::erase_if(banners_, [id](const BannerOnScreen& b) { return b.id == id; });
}

} // namespace rc
