#pragma once
// The files that are the game's own: its content (everything under the assets folder), the saves
// in the data directory (the store, its companions and copies, the lock), the user's settings,
// the script of this run and the program itself. An output the player names (a trace, a
// screenshot) never replaces one of them, through a link or not.

#include "app/Options.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rc {

// The game's own file that writing to output would replace (output itself, or where a link
// leads); nothing when output is free to write.
std::optional<std::filesystem::path> ownFileAt(const std::filesystem::path& output,
                                               const RunOptions& options);

// Empty when output may be written; otherwise the message that refuses it, for `what` ("the
// trace file"): a folder that is not there (an output never makes folders: a typo would leave
// one behind), a folder in its place, or one of the game's own files.
std::string refuseOutput(const std::string& what, const std::filesystem::path& output,
                         const RunOptions& options);

} // namespace rc
