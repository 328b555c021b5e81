/*
 * Loads each scene of the content's build list in a headless engine and stores the navigation mesh
 * that the load leaves behind, one file for a scene. The engine, its content and the output folder
 * are checked first; then one loop loads, serialises and replaces. A scene or file that fails ends
 * the loop with the usage code, and the meshes replaced before it stay replaced.
 */
#include "app/NavMeshBake.h"

#include "app/Engine.h"
#include "app/Runner.h"
#include "platform/files/WriteFile.h"
#include "platform/nav/NavigationSystem.h"

#include <filesystem>

namespace rc {

int bakeNavMeshes(const RunOptions& options, std::ostream& out, std::ostream& err) {
    // The caller's options are const, so a copy is forced headless; repeatable() is then true
    // whatever other flags came along.
    RunOptions headless = options;
    headless.headless = true;
    std::string error;
    auto engine = Engine::create(headless, error);
    if (!engine) {
        err << "robot-city: " << error << "\n";
        return kExitUsage;
    }
    if (!engine->hasContent()) {
        err << "robot-city: --bake-navmesh needs the content's build list (assets/scenes/"
               "build.json under "
            << assetsDirectory().string() << ")\n";
        return kExitUsage;
    }
    World& world = engine->world();
    auto* nav = world.system<NavigationSystem>();
    // Every scene is built afresh, whatever is baked already.
    nav->setBakedMeshes(nullptr);

    const std::filesystem::path folder = navMeshDirectory();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        err << "robot-city: cannot make " << folder.string() << ": " << ec.message() << "\n";
        return kExitUsage;
    }
    int written = 0;
    // A copy of the list, so that the loop does not lean on the world's own while loads change the
    // world.
    const std::vector<SceneEntry> scenes = world.buildList();
    for (const SceneEntry& scene : scenes) {
        if (!world.loadSceneNow(scene.name)) {
            err << "robot-city: " << sceneLoadFailure(world, scene.name) << "\n";
            return kExitUsage;
        }
        if (!nav->hasMesh()) {
            continue; // no walkable ground: nothing to bake
        }
        // A name such as "Old Town", with its space, gives none: the skip is told on err but
        // leaves the exit code alone.
        const auto name = bakedMeshFileName(scene.name);
        if (!name) {
            err << "robot-city: the scene name \"" << scene.name
                << "\" cannot name a file; its mesh is built on each load\n";
            continue;
        }
        const std::vector<unsigned char> bytes = nav->mesh().bakedBytes();
        const std::filesystem::path path = folder / *name;
        // Written beside the old mesh and renamed over it: an interrupted bake leaves the old.
        if (std::string problem = replaceFile(
                path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            !problem.empty()) {
            err << "robot-city: " << problem << "\n";
            return kExitUsage;
        }
        out << "robot-city: wrote " << path.string() << " (" << nav->mesh().tileCount()
            << " tiles, " << nav->mesh().polygonCount() << " polygons, " << bytes.size()
            << " bytes)\n";
        ++written;
    }
    // Counts the files replaced, not the scenes loaded.
    out << "robot-city: baked " << written << " navigation meshes\n";
    return kExitOk;
}

} // namespace rc
