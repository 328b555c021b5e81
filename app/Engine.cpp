#include "app/Engine.h"

#include "app/DemoScenes.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Paths.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace rc {

std::unique_ptr<Engine> Engine::create(const RunOptions& options, std::string& error) {
    std::unique_ptr<Engine> engine(new Engine());
    engine->world_ = std::make_unique<World>(options.seed);
    World& world = *engine->world_;

    // Engine systems, in the order they take part in the frame. Physics, navigation, UI,
    // input, audio, animation and services join here as their modules land.
    // Saves: the data directory given, else the user's (XDG) for a windowed game. A headless
    // run without --data-dir keeps them in memory, so scripted runs start from a fresh
    // install and repeat exactly.
    std::unique_ptr<PreferenceStore> store;
    if (!options.dataDir.empty() || !options.headless) {
        if (!options.dataDir.empty()) {
            setDataDirectory(options.dataDir);
        }
        std::error_code ec;
        std::filesystem::create_directories(dataDirectory(), ec);
        if (ec) {
            error = "cannot use the data directory " + dataDirectory().string() + ": " + ec.message();
            return nullptr;
        }
        store = SqlitePreferenceStore::inDirectory(dataDirectory());
    } else {
        store = std::make_unique<MemoryPreferenceStore>();
    }
    engine->prefs_ = &world.addSystem<GamePreferences>(std::move(store), world.trace(), world.log());
    engine->input_ = std::make_unique<PendingScriptInput>(world.log());

    // Scene files take over once the asset library can read assets/scenes/build.json;
    // until then the game is the demo built in code.
    world.setBuildList(demoBuildList());
    return engine;
}

} // namespace rc
