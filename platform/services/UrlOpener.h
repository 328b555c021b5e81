#pragma once
// Opening a URL. Every accepted open traces "url" {text}. Headless (the default) that is all;
// with the desktop opener the exact text goes to the opener program (xdg-open) as its one
// argument, through posix_spawnp: no shell ever sees it, so quotes, `;`, `$(...)` and
// backticks are just bytes of the URL.
//
// Refused, with an error line and no trace: an empty text, a text starting with '-' (the
// opener would read it as an option) and a text with a NUL byte (it could not be passed whole).

#include <string>
#include <sys/types.h>
#include <vector>

namespace rc {

class World;

// "" when the text may be handed to an opener, else why not.
std::string urlRefusal(const std::string& text);

struct SpawnResult {
    bool started = false;
    pid_t pid = -1;
    std::string error;
};

// Starts `program argument` (program looked up on PATH unless it has a '/') with this
// process's environment, and returns without waiting. Refuses what urlRefusal refuses.
// The caller reaps the child (waitpid).
SpawnResult spawnOpener(const std::string& program, const std::string& argument);

class UrlOpener {
public:
    explicit UrlOpener(World& world);
    ~UrlOpener();

    // Hands each URL to this program from now on; "" goes back to tracing only.
    void useDesktopOpener(std::string program = "xdg-open") { program_ = std::move(program); }
    bool usesDesktopOpener() const { return !program_.empty(); }

    // True when the text was accepted (traced, and handed to the opener if there is one).
    bool open(const std::string& text);
    // Collects openers that have exited; never blocks.
    void reapFinished();

private:
    World& world_;
    std::string program_;
    std::vector<pid_t> children_;
};

} // namespace rc
