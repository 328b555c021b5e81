/*
 * Opens the path once and runs its checks on that descriptor rather than on the path, so the file
 * examined is the one then read, even if the name is repointed meanwhile. Failures come back as
 * phrases, built while errno is fresh, and the descriptor closes itself on each way out.
 */
#include "platform/files/ReadFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rc {
namespace {

std::string kindOf(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return "is a directory, not a file";
    case S_IFIFO:
        return "is a FIFO, not a file";
    case S_IFSOCK:
        return "is a socket, not a file";
    case S_IFCHR:
    case S_IFBLK:
        return "is a device, not a file";
    default:
        return "is not a regular file";
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // A copy would close the same descriptor number twice, and the second close could hit a file
    // opened since.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

// A unit is used only when it divides the size exactly, so no limit is rounded in a message:
// 1572864 gives "1536 KiB", 1536 gives "1536 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                          FileSource source) {
    out.clear();
    // Non-blocking, so that opening a FIFO returns at once; nothing is read before fstat says
    // what the file is.
    Descriptor fd(open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::string("cannot be opened (") + std::strerror(errno) + ")";
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        return std::string("cannot be examined (") + std::strerror(errno) + ")";
    }
    // Being a character device is not enough: isatty tells a terminal from the likes of /dev/zero.
    const bool terminal = source == FileSource::RegularFileOrTerminal && S_ISCHR(info.st_mode) &&
                          isatty(fd.get()) == 1;
    if (!S_ISREG(info.st_mode) && !terminal) {
        return kindOf(info.st_mode);
    }
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return "is larger than " + sizeText(maxBytes);
    }
    // Typed lines wait for the player; a regular file never blocks anyway.
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd.get(), buffer, sizeof buffer);
        // A signal arrived before any data; nothing was consumed, so the read is simply repeated.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::string("cannot be read (") + std::strerror(errno) + ")";
        }
        // Zero means end of input, so an empty file succeeds with out empty.
        if (n == 0) {
            return {};
        }
        // A file that grows while it is read is held to the same cap.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.clear();
            return "is larger than " + sizeText(maxBytes);
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace rc
