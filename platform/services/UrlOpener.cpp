/*
 * Opens a URL by starting a separate opener program with the text as its single argument. A text
 * is checked, traced and handed to the program, whose process id is kept until a later reap finds
 * it finished.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/World.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace rc {

std::string urlRefusal(const std::string& text) {
    if (text.empty()) {
        return "the URL is empty";
    }
    if (text.front() == '-') {
        return "the URL starts with '-' and would be read as an option";
    }
    // A C string ends at its first NUL, so the program would receive a shortened URL.
    if (text.find('\0') != std::string::npos) {
        return "the URL contains a NUL byte";
    }
    return "";
}

SpawnResult spawnOpener(const std::string& program, const std::string& argument) {
    SpawnResult result;
    // Checked here as well as in open, since this function can be called on its own.
    if (std::string why = urlRefusal(argument); !why.empty()) {
        result.error = why;
        return result;
    }
    if (program.empty()) {
        result.error = "no opener program";
        return result;
    }
    // posix_spawnp takes non-const strings; copies keep ours untouched.
    std::vector<char> prog(program.begin(), program.end());
    prog.push_back('\0');
    std::vector<char> arg(argument.begin(), argument.end());
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = -1;
    // Looks the program up in PATH and involves no shell. The error number is the return value,
    // not errno.
    int rc = posix_spawnp(&pid, prog.data(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        result.error = std::string("cannot start ") + program + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;
    result.pid = pid;
    return result;
}

UrlOpener::UrlOpener(World& world) : world_(world) {}

UrlOpener::~UrlOpener() {
    reapFinished();
}

bool UrlOpener::open(const std::string& text) {
    if (std::string why = urlRefusal(text); !why.empty()) {
        // Cuts the logged text at a NUL; without one, find gives npos and the whole text is kept.
        world_.log().error("Not opening the URL \"" + text.substr(0, text.find('\0')) +
                           "\": " + why);
        return false;
    }
    world_.trace().emit("url", {{"text", text}});
    // With no program set, the URL is only traced. The result true means the text was accepted; a
    // failed start is logged.
    if (!program_.empty()) {
        SpawnResult r = spawnOpener(program_, text);
        if (r.started) {
            children_.push_back(r.pid);
        } else {
            world_.log().error("Opening the URL failed: " + r.error);
        }
    }
    reapFinished();
    return true;
}

void UrlOpener::reapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // WNOHANG makes waitpid return 0 for a child still running, which stays listed. ECHILD
        // means there is no such child left to wait for, so its id is dropped.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace rc
