#pragma once
// Temporary directories and a store opened the way the game opens it, with a quiet log.

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace rc::test {

// A fresh directory under /tmp, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rc-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream(p, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// One "run" of the game's preferences over the SQLite store in dir.
struct PrefsRun {
    Trace trace;
    Log log{trace};
    std::unique_ptr<Preferences> prefs;

    explicit PrefsRun(const std::filesystem::path& dir) {
        log.setEcho(false);
        prefs = std::make_unique<Preferences>(SqlitePreferenceStore::inDirectory(dir), trace, log);
    }

    Preferences* operator->() { return prefs.get(); }

    std::size_t errorCount() const {
        std::size_t n = 0;
        for (const auto& line : log.lines()) {
            n += line.level == LogLevel::Error;
        }
        return n;
    }
    std::string errors() const {
        std::string all;
        for (const auto& line : log.lines()) {
            if (line.level == LogLevel::Error) {
                all += line.text + "\n";
            }
        }
        return all;
    }
};

// Runs body in a child process (limits and mounts set there stay there), as an unprivileged
// user when asked (root ignores file permissions). The child's failures fail the test; a child
// that exits with 77 skips it.
inline void runInChild(bool unprivileged, const std::function<void()>& body) {
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        body();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "not possible here (root privileges cannot be dropped, or no mounts)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's part failed (see above)";
}

// A game that writes and is then killed: its last writes are in the store's -wal and -shm
// only, never folded into the file.
inline void killedRun(const std::filesystem::path& dir,
                      const std::function<void(Preferences&)>& play) {
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsRun run(dir);
        play(*run.prefs);
        _exit(run.errorCount() == 0 && run->unsavedCount() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the killed run failed";
}

} // namespace rc::test
