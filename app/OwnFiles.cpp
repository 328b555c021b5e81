/*
 * Decides whether a path named for an output may be written, without creating or changing
 * anything. refuseOutput tests the folder and the path itself, then asks ownFileAt whether the
 * target belongs to the game, and words the refusal. Paths are compared in resolved form, so a
 * link or ".." does not hide a match.
 */
#include "app/OwnFiles.h"

#include "app/Engine.h"
#include "platform/prefs/DataDirectoryLock.h"
#include "platform/prefs/Paths.h"
#include "platform/prefs/SqlitePreferenceStore.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace rc {

namespace {

// weakly_canonical follows links in the part of the path that exists and tidies the rest, so an
// output not yet made can be compared too. On an error the plain absolute path has to do.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p, ec) : r;
}

// Compares whole components, so /a/bc is not inside /a/b; a folder counts as inside itself.
bool inside(const fs::path& file, const fs::path& dir) {
    const auto [end, _] = std::mismatch(dir.begin(), dir.end(), file.begin(), file.end());
    return end == dir.end();
}

} // namespace

std::optional<fs::path> ownFileAt(const fs::path& output, const RunOptions& options) {
    const fs::path target = resolved(output);
    const fs::path assets = resolved(assetsDirectory());
    if (inside(target, assets)) {
        return target;
    }
    const fs::path data =
        resolved(options.dataDir.empty() ? dataDirectory() : fs::path(options.dataDir));
    if (target.parent_path() == data) {
        const std::string name = target.filename().string();
        // A prefix test, so the store's name with any ending is covered as well; the lock's name
        // must match in full.
        if (name.rfind(SqlitePreferenceStore::kFileName, 0) == 0 ||
            name == DataDirectoryLock::kFileName) {
            return target;
        }
    }
    std::vector<fs::path> files = {configDirectory() / "settings.json", "/proc/self/exe"};
    if (!options.script.empty()) {
        files.emplace_back(options.script);
    }
    for (const fs::path& own : files) {
        // equivalent() reports a missing file through ec and returns false, so absent settings are
        // simply no match.
        std::error_code ec;
        // Equivalent also catches a hard link to the same file.
        if (resolved(own) == target || fs::equivalent(output, own, ec)) {
            return resolved(own);
        }
    }
    return std::nullopt;
}

std::string refuseOutput(const std::string& what, const fs::path& output,
                         const RunOptions& options) {
    const std::string named = what + " \"" + output.string() + "\"";
    std::error_code ec;
    const fs::path folder = fs::absolute(output, ec).parent_path();
    if (!fs::is_directory(folder, ec)) {
        return named + " cannot be written: there is no folder " + folder.string();
    }
    if (fs::is_directory(output, ec)) {
        return named + " cannot be written: it is a folder";
    }
    const auto own = ownFileAt(output, options);
    return own ? named + " would replace the game's own file " + own->string() +
                     "; write it somewhere else"
               : "";
}

} // namespace rc
