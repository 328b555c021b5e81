#include "app/Engine.h"

#include "app/DemoScenes.h"
#include "game/GameRegistry.h"
#include "game/menus/SplashScreen.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/files/AssetLibrary.h"
#include "platform/files/ReadFile.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/packages/Packages.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DataDirectoryLock.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Paths.h"
#include "platform/prefs/Settings.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/Services.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/UISystem.h"

#include <cstdlib>
#include <map>

#ifndef ROBOT_CITY_ASSETS
#define ROBOT_CITY_ASSETS "assets"
#endif
#ifndef ROBOT_CITY_INSTALLED_ASSETS
#define ROBOT_CITY_INSTALLED_ASSETS "../share/games/robot-city/assets"
#endif

namespace rc {

std::filesystem::path assetsDirectory() {
    // ROBOT_CITY_ASSETS moves them; an installed game has them beside its program (in the
    // same place relative to it wherever it was installed); a game run from its build uses the
    // source tree's.
    if (const char* env = std::getenv("ROBOT_CITY_ASSETS"); env && *env) {
        return env;
    }
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed =
            (program.parent_path() / ROBOT_CITY_INSTALLED_ASSETS).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", ec)) {
            return installed;
        }
    }
    return ROBOT_CITY_ASSETS;
}

std::filesystem::path navMeshDirectory() {
    return assetsDirectory() / "nav";
}

std::optional<std::string> bakedMeshFileName(const std::string& sceneName) {
    if (sceneName.empty() || sceneName.size() > 64) {
        return std::nullopt;
    }
    for (char c : sceneName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) {
            return std::nullopt;
        }
    }
    return sceneName + ".navmesh";
}

namespace {

// Ten times the largest mesh the content bakes.
constexpr std::size_t kMaxBakedMeshBytes = 64u << 20;

// The baked meshes found in the folder when the engine starts, by file name: a scene's bake is
// looked up in this list, never opened by a path made from its name.
BakedMeshSource bakedMeshes(World& world, const std::filesystem::path& folder) {
    std::map<std::string, std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".navmesh") {
            files.emplace(entry.path().filename().string(), entry.path());
        }
    }
    return [&world, files = std::move(files)](int index) -> std::vector<unsigned char> {
        const auto& list = world.buildList();
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            return {};
        }
        const auto name = bakedMeshFileName(list[static_cast<std::size_t>(index)].name);
        const auto it = name ? files.find(*name) : files.end();
        if (it == files.end()) {
            return {};
        }
        // A bake that cannot be read is built again on load, as a missing one is.
        std::string bytes;
        if (!readWholeFile(it->second, kMaxBakedMeshBytes, bytes).empty()) {
            return {};
        }
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    };
}

} // namespace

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
    // Whoever runs the engine says where its lines go: a run's report, a log file, the terminal.
    world.log().setEcho(false);

    // Saves: the data directory given, else the user's (XDG) for a windowed game. A headless
    // or screenshot run without --data-dir keeps them in memory, so scripted runs start from
    // a fresh install and repeat exactly.
    std::unique_ptr<PreferenceStore> store;
    if (!options.dataDir.empty() || !options.repeatable()) {
        if (!options.dataDir.empty()) {
            setDataDirectory(options.dataDir);
        }
        const std::filesystem::path dir = dataDirectory();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "cannot use the data directory " + dir.string() + ": " + ec.message();
            return nullptr;
        }
        // A read-only run leaves the saves to the game that holds them.
        if (!options.readOnly) {
            engine->lock_ = DataDirectoryLock::acquire(dir, error);
            if (!engine->lock_) {
                error += "; close it first, or add --read-only to play on its saves without "
                         "saving";
                return nullptr;
            }
        }
        store = SqlitePreferenceStore::inDirectory(
            dir, options.readOnly ? SqlitePreferenceStore::Access::ReadOnly
                                  : SqlitePreferenceStore::Access::ReadWrite);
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
    // The player's settings are changed for good only in the game they play: a scripted run
    // or one that only reads the saves leaves the settings file as it is.
    world.addSystem<Settings>(assets / "settings.json", configDirectory() / "settings.json",
                              world.log(),
                              options.repeatable() || options.readOnly
                                  ? Settings::Changes::KeptInMemory
                                  : Settings::Changes::SavedToUserFile);
    engine->prefs_ =
        &world.addSystem<GamePreferences>(std::move(store), world.trace(), world.log());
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
        // Scenes with a current baked mesh load it instead of building theirs.
        world.system<NavigationSystem>()->setBakedMeshes(bakedMeshes(world, assets / "nav"));
    } else {
        world.setBuildList(demoBuildList());
    }
    return engine;
}

Engine::~Engine() = default;

} // namespace rc
