#include "app/Engine.h"

#include "app/DemoScenes.h"
#include "game/GameRegistry.h"
#include "game/menus/SplashScreen.h"
#include "game/menus/SplashScreen.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/files/AssetLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/packages/Packages.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Paths.h"
#include "platform/prefs/Settings.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/Services.h"
#include "platform/ui/UISystem.h"

#include <cstdlib>

#ifndef ROBOT_CITY_ASSETS
#define ROBOT_CITY_ASSETS "assets"
#endif

namespace rc {

std::filesystem::path assetsDirectory() {
    // The build knows where the source tree's assets are; ROBOT_CITY_ASSETS moves them.
    if (const char* env = std::getenv("ROBOT_CITY_ASSETS"); env && *env) {
        return env;
    }
    return ROBOT_CITY_ASSETS;
}

void registerEngineComponents(Registry& registry) {
    registerPhysicsComponents(registry);
    registerNavComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    registerAnimComponents(registry);
    registerPackageComponents(registry);
    registerGameComponents(registry);
    registerContentComponents(registry);
    registerRenderComponents(registry);
}

std::unique_ptr<Engine> Engine::create(const RunOptions& options, std::string& error) {
    std::unique_ptr<Engine> engine(new Engine());
    engine->world_ = std::make_unique<World>(options.seed);
    World& world = *engine->world_;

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

    // Systems, in the order they take part in each frame: input first (what the player did
    // before this frame), then the simulations, then what shows and plays the results.
    world.addSystem<InputSystem>();
    world.addSystem<UISystem>(world);
    world.addSystem<PhysicsWorld>(world);
    world.addSystem<NavigationSystem>(world);
    world.addSystem<AudioSystem>(world);
    world.addSystem<Services>(world);
    std::filesystem::path assets = assetsDirectory();
    world.addSystem<Settings>(assets / "settings.json", configDirectory() / "settings.json", world.log());
    engine->prefs_ = &world.addSystem<GamePreferences>(std::move(store), world.trace(), world.log());
    engine->input_ = std::make_unique<PlatformScriptInput>(world);

    registerEngineComponents(world.registry());

    // The game's scenes come from the asset library; the demo built in code stands in when
    // no build list is there.
    if (std::filesystem::exists(assets / "scenes" / "build.json")) {
        engine->assets_ = std::make_unique<AssetLibrary>(world);
        std::string assetError;
        if (!engine->assets_->open(assets, assetError)) {
            error = assetError;
            return nullptr;
        }
        engine->assets_->install();
        auto* physics = world.system<PhysicsWorld>();
        for (auto [a, b] : engine->assets_->separatedLayers()) {
            physics->setLayerCollision(a, b, false);
        }
    } else {
        world.setBuildList(demoBuildList());
    }
    return engine;
}

Engine::~Engine() = default;

} // namespace rc
