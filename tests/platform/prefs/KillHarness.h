#pragma once
// A child process that reports what it has done, killed with SIGKILL at a moment the harness
// picks: the records it reported before it died are what it was told had been done.
//
//   KilledChild child = startReporting(program, {dir});
//   std::vector<Record> done = readUntilKilled<Record>(child, [&](const auto& records) { ... });

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rc::test {

using KillClock = std::chrono::steady_clock;

struct KilledChild {
    pid_t pid = -1;
    int out = -1;        // the read end of its stdout
    int status = 0;      // from waitpid, once it is gone
    bool killed = false; // the harness sent SIGKILL
};

// Starts program with args, its stdout a pipe to us; pid is -1 when it cannot be started.
inline KilledChild startReporting(const std::string& program,
                                  const std::vector<std::string>& args) {
    KilledChild c;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return c;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&c.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        c.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Collects the child's fixed-size records until it dies, and kills it once the deadline that
// `deadline` gives for the records so far has passed (no deadline: not yet). Reaps the child.
template <class Record>
std::vector<Record> readUntilKilled(
    KilledChild& c,
    const std::function<std::optional<KillClock::time_point>(const std::vector<Record>&)>&
        deadline) {
    std::vector<Record> records;
    std::string pending;
    for (;;) {
        const auto due = c.killed ? std::nullopt : deadline(records);
        if (due && KillClock::now() >= *due) {
            kill(c.pid, SIGKILL);
            c.killed = true;
        }
        int timeout = -1;
        if (!c.killed) {
            timeout = due ? static_cast<int>(std::max<long long>(
                                1, std::chrono::duration_cast<std::chrono::milliseconds>(
                                       *due - KillClock::now())
                                       .count()))
                          : 10;
        }
        pollfd p{c.out, POLLIN, 0};
        poll(&p, 1, timeout);
        if (!(p.revents & (POLLIN | POLLHUP))) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(c.out, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(Record)) {
            Record r;
            std::memcpy(&r, pending.data(), sizeof r);
            pending.erase(0, sizeof r);
            records.push_back(r);
        }
    }
    close(c.out);
    if (!c.killed) {
        kill(c.pid, SIGKILL);
    }
    waitpid(c.pid, &c.status, 0);
    return records;
}

} // namespace rc::test
