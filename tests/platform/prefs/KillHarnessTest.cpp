// 200 kills of a separate writer process at random moments (during start-up, mid-write, between
// writes) against one store that lives through all of them: every write reported as returned is
// there afterwards and the store opens cleanly, every time.

#include "tests/platform/prefs/PrefsFixture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rc::test {
namespace {

struct Writer {
    pid_t pid = -1;
    int out = -1;
};

Writer startWriter(const std::string& dir) {
    Writer w;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return w;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = RC_KILL_WRITER;
    char* argv[] = {program.data(), const_cast<char*>(dir.c_str()), nullptr};
    if (posix_spawn(&w.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        w.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    w.out = fds[0];
    return w;
}

TEST(KillHarness, TwoHundredKillsLoseNoReturnedWrite) {
    TempDir dir;
    std::mt19937 rng(20261224);
    std::vector<std::int32_t> returned; // over all rounds, in order
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Writer w = startWriter(dir.path().string());
        ASSERT_GT(w.pid, 0) << "cannot start " << RC_KILL_WRITER;

        // Most kills land while writes stream in; some during start-up and opening.
        const auto wait = std::chrono::microseconds(
            round % 5 == 0 ? std::uniform_int_distribution<int>(0, 20000)(rng)
                           : std::uniform_int_distribution<int>(5000, 60000)(rng));
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::string pending;
        bool killed = false;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (!killed && left.count() <= 0) {
                kill(w.pid, SIGKILL);
                killed = true;
            }
            pollfd p{w.out, POLLIN, 0};
            poll(&p, 1, killed ? -1 : static_cast<int>(std::max<long long>(left.count(), 1)));
            if (!(p.revents & (POLLIN | POLLHUP))) {
                continue;
            }
            char buffer[4096];
            ssize_t n = read(w.out, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            while (pending.size() >= sizeof(std::int32_t)) {
                std::int32_t i;
                std::memcpy(&i, pending.data(), sizeof i);
                pending.erase(0, sizeof i);
                returned.push_back(i);
            }
        }
        close(w.out);
        if (!killed) {
            kill(w.pid, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(w.pid, &status, 0), w.pid);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with exit code " << WEXITSTATUS(status);

        PrefsRun after(dir.path());
        ASSERT_EQ(after.errorCount(), 0u) << after.errors();
        if (!returned.empty()) {
            EXPECT_GE(after->getInt("Coins", 0), returned.back());
            EXPECT_GE(after->getInt("Seq", 0), returned.back());
        }
        for (std::int32_t i : returned) {
            ASSERT_EQ(after->getInt("Key" + std::to_string(i), -1), 7 * i) << "write " << i;
        }
    }
    // The kills must have hit a store that was being written, not only idle starts.
    EXPECT_GT(returned.size(), 200u);
    RecordProperty("writes", static_cast<int>(returned.size()));
}

} // namespace
} // namespace rc::test
