#include "app/NavMeshBake.h"

#include "app/Engine.h"
#include "app/Runner.h"
#include "platform/nav/NavigationSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace rc {

namespace {

// Written beside the old file and renamed over it, so an interrupted bake leaves the old mesh.
// The temporary file is made new (a link left in its place is removed, never written through),
// and the rename replaces the mesh's own directory entry, so no other file is ever written.
bool writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
               std::string& error) {
    std::filesystem::path temp = path;
    temp += ".part";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    if (fd >= 0 && close(fd) != 0) {
        written = false;
    }
    if (!written) {
        error = "cannot write " + temp.string() + " (" + std::strerror(errno) + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

int bakeNavMeshes(const RunOptions& options, std::ostream& out, std::ostream& err) {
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
    const std::vector<SceneEntry> scenes = world.buildList();
    for (const SceneEntry& scene : scenes) {
        if (!world.loadSceneNow(scene.name)) {
            err << "robot-city: " << sceneLoadFailure(world, scene.name) << "\n";
            return kExitUsage;
        }
        if (!nav->hasMesh()) {
            continue; // no walkable ground: nothing to bake
        }
        const auto name = bakedMeshFileName(scene.name);
        if (!name) {
            err << "robot-city: the scene name \"" << scene.name
                << "\" cannot name a file; its mesh is built on each load\n";
            continue;
        }
        const std::vector<unsigned char> bytes = nav->mesh().bakedBytes();
        const std::filesystem::path path = folder / *name;
        if (!writeFile(path, bytes, error)) {
            err << "robot-city: " << error << "\n";
            return kExitUsage;
        }
        out << "robot-city: wrote " << path.string() << " (" << nav->mesh().tileCount()
            << " tiles, " << nav->mesh().polygonCount() << " polygons, " << bytes.size()
            << " bytes)\n";
        ++written;
    }
    out << "robot-city: baked " << written << " navigation meshes\n";
    return kExitOk;
}

} // namespace rc
