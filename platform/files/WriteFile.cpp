/*
 * Carries one flag, written, through opening, writing, flushing and closing, so a failure at one
 * stage skips the writing and flushing left and ends in a single cleanup branch. The target's name
 * is touched only by the final rename.
 */
#include "platform/files/WriteFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rc {

std::string replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp = path;
    temp += ".part";
    std::error_code ec;
    // O_EXCL below refuses an existing name, so a leftover from an interrupted run has to go
    // first.
    std::filesystem::remove(temp, ec);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    // write may accept only part of the bytes, so each pass resumes at done.
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    written = written && fsync(fd) == 0;
    if (fd >= 0 && close(fd) != 0) {
        written = false;
    }
    if (!written) {
        const std::string problem =
            "cannot write " + temp.string() + " (" + std::strerror(errno) + ")";
        std::filesystem::remove(temp, ec);
        return problem;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
    }
    return "";
}

} // namespace rc
