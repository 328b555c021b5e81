#pragma once
// Replacing a file the game writes whole (a baked mesh, the user's settings) so that a crash or
// a full disk never leaves it torn: the bytes go into a new file beside it, are flushed to the
// disk, and the new file is renamed over the old. The temporary file is made new (a link left
// in its place is removed, never written through), and the rename replaces the file's own
// directory entry, so no other file is ever written.

#include <filesystem>
#include <string>
#include <string_view>

namespace rc {

// "" when done, else what went wrong ("cannot write X.part (No space left on device)").
std::string replaceFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace rc
