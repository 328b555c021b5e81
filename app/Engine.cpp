#include "app/Engine.h"

#include "app/DemoScenes.h"

namespace rc {

std::unique_ptr<Engine> Engine::create(const RunOptions& options, std::string& /*error*/) {
    std::unique_ptr<Engine> engine(new Engine());
    engine->world_ = std::make_unique<World>(options.seed);
    World& world = *engine->world_;

    // Engine systems, in the order they take part in the frame. Physics, navigation, UI,
    // input, audio, animation and services join here as their modules land.
    engine->prefs_ = &world.addSystem<GamePreferences>(world.trace());
    engine->input_ = std::make_unique<PendingScriptInput>(world.log());

    // Scene files take over once the asset library can read assets/scenes/build.json;
    // until then the game is the demo built in code.
    world.setBuildList(demoBuildList());
    return engine;
}

} // namespace rc
