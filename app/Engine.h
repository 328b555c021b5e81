#pragma once
// The game's engine set-up in one place: a seeded world with every engine system this build
// has, the preferences, the script input, and the build list of scenes. The headless runner
// and (later) the window front end both start from here.

#include "app/Options.h"
#include "app/ScriptInput.h"
#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rc {

using GamePreferences = Preferences;

class AssetLibrary;
class DataDirectoryLock;

// Where the game's content is read from (the source tree's assets/ unless moved).
std::filesystem::path assetsDirectory();
// The baked navigation meshes shipped with the content: <assets>/nav/.
std::filesystem::path navMeshDirectory();
// The file name of a scene's baked mesh in that folder: the scene's name with ".navmesh", for
// a name of letters, digits, '_' and '-' only (none otherwise: such a scene is always built).
std::optional<std::string> bakedMeshFileName(const std::string& sceneName);
// Every component type of the engine and the game, for scene files, buttons and delayed calls.
void registerEngineComponents(Registry& registry);

class Engine {
public:
    ~Engine();
    // Null with a reason when the set-up fails (an unusable data directory, or one that another
    // game holds). The world's log starts silent: its lines are kept, echoed nowhere.
    static std::unique_ptr<Engine> create(const RunOptions& options, std::string& error);

    World& world() { return *world_; }
    GamePreferences& prefs() { return *prefs_; }
    ScriptInput& input() { return *input_; }
    // Whether the scenes come from the content's build list (not the demo built in code).
    bool hasContent() const { return assets_ != nullptr; }

private:
    Engine() = default;
    std::unique_ptr<DataDirectoryLock> lock_; // held until the world and its saves are gone
    std::unique_ptr<World> world_;
    GamePreferences* prefs_ = nullptr; // owned by the world
    std::unique_ptr<ScriptInput> input_;
    std::unique_ptr<AssetLibrary> assets_;
};

} // namespace rc
