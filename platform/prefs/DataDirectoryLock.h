#pragma once
// One game per data directory: a lock file, robot-city.lock, held with flock() for as long as
// the game runs. Two games writing one store would each keep its own coins and overwrite the
// other's. The kernel lets go of the lock when the process ends, however it ends (a kill, a
// crash), so a lock file left behind locks nothing.

#include <filesystem>
#include <memory>
#include <string>

namespace rc {

class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "robot-city.lock";

    // Takes the lock of dir. Null when another process holds it, with error naming that process
    // ("... is in use by robot-city, process 1234"). A directory where the lock file cannot be
    // made (read-only) is not locked: nothing there can be written anyway, so `locked()` of the
    // result is false and nothing else changes.
    static std::unique_ptr<DataDirectoryLock> acquire(const std::filesystem::path& dir,
                                                      std::string& error);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    bool locked() const { return fd_ >= 0; }

private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace rc
