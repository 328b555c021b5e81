/*
 * Works out the data, config and state directories without touching the disk. An override set for
 * the process comes first, then an absolute XDG variable, then a folder under the home directory.
 * The overrides are plain statics without a lock, so set them before other threads ask for a path.
 */
#include "platform/prefs/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace rc {

namespace {

std::filesystem::path& dataOverride() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path& configOverride() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path homeDirectory() {
    // An empty HOME counts as unset; the user database is asked next, and the current directory is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        return pw->pw_dir;
    }
    return ".";
}

std::filesystem::path resolve(const std::filesystem::path& override, const char* variable,
                              const char* fallbackUnderHome) {
    std::filesystem::path base;
    if (!override.empty()) {
        // Used exactly as given, while the other branches append robot-city: XDG_DATA_HOME=/srv/d
        // gives /srv/d/robot-city.
        base = override;
    } else {
        const char* value = std::getenv(variable);
        if (value && *value && std::filesystem::path(value).is_absolute()) {
            base = std::filesystem::path(value) / "robot-city";
        } else {
            base = homeDirectory() / fallbackUnderHome / "robot-city";
        }
    }
    // Only a path: whoever writes there makes the folder (asking where it is leaves nothing
    // behind, so a run refused at once leaves no folders).
    return base;
}

} // namespace

std::filesystem::path dataDirectory() {
    return resolve(dataOverride(), "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path configDirectory() {
    return resolve(configOverride(), "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path stateDirectory() {
    // The empty path means no override, so only the environment decides here.
    return resolve({}, "XDG_STATE_HOME", ".local/state");
}

void setDataDirectory(const std::filesystem::path& dir) {
    dataOverride() = dir;
}
void setConfigDirectory(const std::filesystem::path& dir) {
    configOverride() = dir;
}

} // namespace rc
