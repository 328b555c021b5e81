#pragma once
// A world with the systems the menus use (preferences in memory, settings from a small file,
// audio, services, input) and a build list of scenes built in code: each test says what a
// scene holds with scene(name, builder); the other names load as empty stand-ins, so loads by
// name show in activeSceneName().

#include "game/GameRegistry.h"
#include "tests/game/GameTestWorld.h"
#include "game/state/PrefKeys.h"
#include "game/state/SharedState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/Settings.h"

#include <unistd.h>
#include "platform/services/Services.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace menus::test {

inline const std::vector<std::string> kSceneNames = {
    "Launch", "MainMenu", "InappScene", "LevelSelection", "Loading", "MainScene", "TutorialScene"};

class MenuWorld : public ::testing::Test, protected game_test::GameWorld {
protected:
    using Builder = std::function<void(std::vector<rc::GameObject*>& roots)>;

    rc::AudioSystem* audio = nullptr;
    rc::Services* services = nullptr;
    rc::InputSystem* input = nullptr;
    std::map<std::string, Builder> builders;

    void SetUp() override {
        registerGameComponents(world.registry());
        audio = &world.addSystem<rc::AudioSystem>(world);
        services = &world.addSystem<rc::Services>(world);
        input = &world.addSystem<rc::InputSystem>();
        // One file per test process: ctest runs tests side by side.
        auto file = std::filesystem::path(::testing::TempDir()) /
                    ("menus_settings_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << R"({"store": {"game": "market://game", "developer": "market://dev"},
            "links": {"1": "https://l/1", "2": "https://l/2", "3": "https://l/3", "4": "https://l/4",
                      "5": "https://l/5", "6": "https://l/6", "7": "https://l/7", "8": "https://l/8"},
            "share": {"text": "Try robot-city! market://game"}})";
        world.addSystem<rc::Settings>(file, file.parent_path() / "no_user_settings.json",
                                      world.log());

        std::vector<rc::SceneEntry> list;
        for (const auto& name : kSceneNames) {
            list.push_back(
                {name, [this, name](rc::World&, std::vector<rc::GameObject*>& roots, std::string&) {
                     if (auto it = builders.find(name); it != builders.end()) {
                         it->second(roots);
                     }
                     return true;
                 }});
        }
        world.setBuildList(std::move(list));
    }

    void scene(const std::string& name, Builder b) { builders[name] = std::move(b); }

    // Loads a scene between frames and runs its first frame (the starts).
    void enter(const std::string& name, double frame = 1.0 / 60) {
        ASSERT_TRUE(world.loadSceneNow(name));
        world.advance(frame);
    }

    rc::GameObject& staged(const std::string& name, rc::GameObject* parent = nullptr,
                           bool active = true) {
        auto& o = world.stageObject(name, parent ? &parent->transform() : nullptr);
        o.setActive(active);
        return o;
    }

    // Runs frames of `frame` seconds until `seconds` have passed.
    void run(double seconds, double frame = 1.0 / 60) {
        int n = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < n; ++i) {
            world.advance(frame);
        }
    }

    const std::string& sceneName() const { return world.activeSceneName(); }
    int pref(const std::string& key, int fallback = 0) const {
        return prefs.getInt(key, fallback);
    }

    int count(const std::string& kind, const std::string& field = "",
              const std::string& value = "") const {
        int n = 0;
        for (const auto& e : events) {
            n += e.kind == kind && (field.empty() || e.text(field) == value);
        }
        return n;
    }
    std::vector<std::string> texts(const std::string& kind, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.kind == kind) {
                out.push_back(e.text(field));
            }
        }
        return out;
    }
};

} // namespace menus::test
