#pragma once
// The game's engine set-up in one place: a seeded world with every engine system this build
// has, the preferences, the script input, and the build list of scenes. The headless runner
// and (later) the window front end both start from here.

#include "app/Options.h"
#include "app/ScriptInput.h"
#include "platform/prefs/Preferences.h"
#include "platform/core/World.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rc {

using GamePreferences = Preferences;

class AssetLibrary;

// Where the game's content is read from (the source tree's assets/ unless moved).
std::filesystem::path assetsDirectory();
// Every component type of the engine and the game, for scene files, buttons and delayed calls.
void registerEngineComponents(Registry& registry);

class Engine {
public:
    ~Engine();
    // Null with a reason when the set-up fails (e.g. an unusable data directory).
    static std::unique_ptr<Engine> create(const RunOptions& options, std::string& error);

    World& world() { return *world_; }
    GamePreferences& prefs() { return *prefs_; }
    ScriptInput& input() { return *input_; }

private:
    Engine() = default;
    std::unique_ptr<World> world_;
    GamePreferences* prefs_ = nullptr; // owned by the world
    std::unique_ptr<ScriptInput> input_;
    std::unique_ptr<AssetLibrary> assets_;
};

} // namespace rc
