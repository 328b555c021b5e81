#pragma once
// A world with the simulated ad networks, preferences in memory and a settings file of ad ids,
// and a build list of scenes built in code. Every scene brings its own "AdsManager" (the four
// units) and "BigBannerAd", as the game's scenes do; a test adds what else a scene holds with
// scene(name, builder) and starts the world once it has set the settings it wants.
//
// trail() is what the player would notice, in order: the ads shown, banners asked for and
// taken down, and scene loads, as "network.unit call [result]" and "scene Name".

#include "game/GameRegistry.h"
#include "tests/game/GameTestWorld.h"
#include "game/ads/AdUnits.h"
#include "game/state/PrefKeys.h"
#include "game/state/SharedState.h"
#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/Settings.h"
#include "platform/services/Services.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace ads_test {

using Trail = std::vector<std::string>;

inline const std::vector<std::string> kScenes = {
    "Ads", "MainMenu", "InappScene", "LevelSelection", "Loading", "MainScene"};

class AdsWorld : public ::testing::Test, protected game_test::GameWorld {
protected:
    using Builder = std::function<void(std::vector<rc::GameObject*>& roots)>;

    rc::Services* services = nullptr;
    std::size_t mark_ = 0;
    // The game's ad settings; a test removes or changes keys before start().
    std::map<std::string, std::string> settings = {
        {"ads.appId", "\"app-1\""},        {"ads.interstitial", "\"inter-1\""},
        {"ads.rewardedVideo", "\"rv-1\""}, {"ads.rewardedInterstitial", "\"ri-1\""},
        {"ads.banner", "\"banner-1\""},    {"ads.bigBanner", "\"big-1\""},
        {"ads.videoGameId", "\"game-1\""}, {"ads.rewardKey", "\"Score\""},
        {"ads.rewardAmount", "100"}};
    std::map<std::string, Builder> builders;

    void SetUp() override {
        registerGameComponents(world.registry());
        services = &world.addSystem<rc::Services>(world);
        sim().settings().loadSeconds = 1;
        sim().settings().showSeconds = 5;
    }

    rc::AdSimulation& sim() { return services->adSimulation(); }

    void scene(const std::string& name, Builder b) { builders[name] = std::move(b); }

    rc::GameObject& staged(const std::string& name) { return world.stageObject(name); }

    // Writes the settings, then loads `first` and runs its first frame (the starts).
    void start(const std::string& first = "Ads") {
        // One file per test process: ctest runs tests side by side.
        auto file = std::filesystem::path(::testing::TempDir()) /
                    ("ads_settings_" + std::to_string(::getpid()) + ".json");
        std::ofstream out(file);
        out << "{";
        const char* sep = "";
        for (const auto& [key, value] : settings) {
            out << sep << "\"" << key << "\": " << value;
            sep = ", ";
        }
        out << "}";
        out.close();
        world.addSystem<rc::Settings>(file, file.parent_path() / "no_user_settings.json",
                                      world.log());

        std::vector<rc::SceneEntry> list;
        for (const auto& name : kScenes) {
            list.push_back(
                {name, [this, name](rc::World&, std::vector<rc::GameObject*>& roots, std::string&) {
                     auto& ads = staged("AdsManager");
                     ads.addComponent<InterstitialAds>();
                     ads.addComponent<RewardedVideo>();
                     ads.addComponent<InterstitialRewarded>();
                     ads.addComponent<videoAdManager>();
                     auto& big = staged("BigBannerAd");
                     big.addComponent<BigBannerAd>();
                     roots.push_back(&ads);
                     roots.push_back(&big);
                     if (auto it = builders.find(name); it != builders.end()) {
                         it->second(roots);
                     }
                     return true;
                 }});
        }
        world.setBuildList(std::move(list));
        ASSERT_TRUE(world.loadSceneNow(first));
        mark(); // the trail begins with the first scene's starts
        world.advance(1.0 / 60);
    }

    // Runs frames until `seconds` of game time have passed.
    void run(double seconds, double frame = 1.0 / 60) {
        int n = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < n; ++i) {
            world.advance(frame);
        }
    }
    void frame() { world.advance(1.0 / 60); }
    // Every load of the scene's units done.
    void settle() { run(1.2); }

    template <class T> T& unit() {
        rc::GameObject* o = world.find("AdsManager");
        EXPECT_NE(o, nullptr);
        return *o->template getComponent<T>();
    }
    BigBannerAd& bigBanner() { return *world.find("BigBannerAd")->getComponent<BigBannerAd>(); }

    // What happened after this point is what trail() returns.
    void mark() { mark_ = events.size(); }
    Trail trail() const {
        Trail out;
        for (std::size_t i = mark_; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == "scene") {
                out.push_back("scene " + e.text("name"));
                continue;
            }
            if (e.kind != "ad") {
                continue;
            }
            std::string unitName = e.text("unit"), call = e.text("call"), result = e.text("result");
            bool banner = unitName == "banner" || unitName == "bigBanner";
            if (call == "show" || call == "destroy" || (call == "request" && banner)) {
                out.push_back(e.text("network") + "." + unitName + " " + call +
                              (result == "none" ? "" : " " + result));
            }
        }
        return out;
    }

    int bannersUp(const std::string& unitName) const {
        int n = 0;
        for (const auto& b : services->adSimulation().banners()) {
            n += b.unit == unitName;
        }
        return n;
    }
    int pref(const std::string& key, int fallback = 0) const {
        return prefs.getInt(key, fallback);
    }
    // Log lines from index `from` on, "I " or "E " for their level.
    std::vector<std::string> logSince(std::size_t from) {
        std::vector<std::string> out;
        const auto& lines = world.log().lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            out.push_back((lines[i].level == rc::LogLevel::Error ? "E " : "I ") + lines[i].text);
        }
        return out;
    }
};

} // namespace ads_test
