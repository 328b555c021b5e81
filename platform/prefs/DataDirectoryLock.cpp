/*
 * Takes a non-blocking exclusive flock() on a file in the data directory and keeps its descriptor
 * open in the returned object. The winner writes its process id into the file, which a refused
 * process reads to word its error.
 */
#include "platform/prefs/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace rc {

namespace {

// The holder writes its process id into the lock file; a reader sees it, or nothing yet.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string_view pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
        pid.remove_suffix(1);
    }
    // "1234\n" gives "robot-city, process 1234"; empty or non-numeric text gives the name alone.
    return pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos
               ? "robot-city"
               : "robot-city, process " + std::string(pid);
}

} // namespace

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::acquire(const std::filesystem::path& dir,
                                                              std::string& error) {
    const std::filesystem::path file = dir / kFileName;
    // No O_TRUNC: it would wipe the holder's id before the lock is decided. O_CLOEXEC keeps a
    // program started by the game from inheriting the descriptor, and the lock with it.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(-1));
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as later calls may change errno.
        const int why = errno;
        error = "the data directory " + dir.string() + " is in use by " +
                (why == EWOULDBLOCK ? holderOf(fd)
                                    : std::string("another game (") + std::strerror(why) + ")");
        close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, or writing "99\n" over "12345\n" would leave "99\n45\n".
    const bool named = ftruncate(fd, 0) == 0 &&
                       pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    static_cast<void>(named); // the process id only words a second game's message better
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock() {
    // Closing drops the lock; the file itself stays.
    if (fd_ >= 0) {
        close(fd_);
    }
}

} // namespace rc
