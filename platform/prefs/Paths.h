#pragma once
// Where the game keeps its files, after the XDG base directory rules:
//   data   = $XDG_DATA_HOME/robot-city   or ~/.local/share/robot-city  (the preference store)
//   config = $XDG_CONFIG_HOME/robot-city or ~/.config/robot-city       (the user's settings.json)
//   state  = $XDG_STATE_HOME/robot-city  or ~/.local/state/robot-city   (the window runs' logs)
// A relative XDG variable is ignored, as the rules ask. Each call creates the directory (and its
// parents) when it is missing; a directory that cannot be created is still returned, and the
// store or loader that uses it reports the failure.

#include <filesystem>

namespace rc {

std::filesystem::path dataDirectory();
std::filesystem::path configDirectory();
std::filesystem::path stateDirectory();

// Replaces the data directory for the rest of the process (the command line's --data-dir).
// An empty path goes back to the XDG location.
void setDataDirectory(const std::filesystem::path& dir);
// The same for the configuration directory; used by tests and tools.
void setConfigDirectory(const std::filesystem::path& dir);

} // namespace rc
