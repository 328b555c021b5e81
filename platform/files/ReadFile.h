#pragma once
// Reading a whole file that comes from outside the program: content, settings, scripts, baked
// meshes, the preference store's files. Only a regular file is read (a FIFO would block forever,
// /dev/zero never ends), and only up to a size the caller names; a script may also come from the
// terminal, typed until end of input.

#include <cstddef>
#include <filesystem>
#include <string>

namespace rc {

enum class FileSource { RegularFile, RegularFileOrTerminal };

// Reads path into out. Returns "" when done, otherwise why not, as a phrase to follow the file's
// name: "is a directory, not a file", "is larger than 1 MiB", "cannot be opened (No such file or
// directory)".
std::string readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                          FileSource source = FileSource::RegularFile);

// A size for messages: "64 MiB", "512 KiB", "100 bytes".
std::string sizeText(std::size_t bytes);

} // namespace rc
