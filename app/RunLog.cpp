#include "app/RunLog.h"

#include "platform/core/Log.h"
#include "platform/prefs/Paths.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <streambuf>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace rc {

namespace {

constexpr const char* kPrefix = "robot-city-";
constexpr const char* kSuffix = ".log";

bool isRunLog(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

// Names sort by start time, the oldest first; this run's file is never among those removed.
void removeOldRuns(const fs::path& folder, const fs::path& current, int keep) {
    std::vector<fs::path> runs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && isRunLog(entry.path()) && entry.path() != current) {
            runs.push_back(entry.path());
        }
    }
    --keep; // and this run's
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < runs.size(); ++i) {
        fs::remove(runs[i], ec);
    }
}

std::string runFileName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    char pid[16];
    std::snprintf(pid, sizeof pid, "%07d", static_cast<int>(getpid()));
    return std::string(kPrefix) + stamp + "-" + pid + kSuffix;
}

} // namespace

// Writes straight to a file descriptor, unbuffered: messages show as they are said.
class RunLog::TerminalBuffer final : public std::streambuf {
public:
    explicit TerminalBuffer(int fd) : fd_(fd) {}

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize done = 0;
        while (done < n) {
            const ssize_t wrote = ::write(fd_, s + done, static_cast<std::size_t>(n - done));
            if (wrote <= 0) {
                break;
            }
            done += wrote;
        }
        return done;
    }

private:
    int fd_;
};

RunLog::RunLog(bool verbose, const std::string& header) : verbose_(verbose) {
    const fs::path folder = stateDirectory();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path path = folder / runFileName();
    file_ = ec ? nullptr : std::fopen(path.c_str(), "we");
    if (file_) {
        path_ = path;
        std::fprintf(file_, "%s\n", header.c_str());
        std::fflush(file_);
        removeOldRuns(folder, path, kKeptRuns);
    }
    if (file_ && !verbose_) {
        terminalFd_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (terminalFd_ >= 0) {
            std::cerr.flush();
            dup2(fileno(file_), STDERR_FILENO);
            buffer_ = std::make_unique<TerminalBuffer>(terminalFd_);
            terminal_ = std::make_unique<std::ostream>(buffer_.get());
        }
    }
}

RunLog::~RunLog() {
    if (terminalFd_ >= 0) {
        // Whatever is said on the way out (a crash report, a library's farewell) goes back to
        // the terminal.
        std::fflush(stderr);
        dup2(terminalFd_, STDERR_FILENO);
        close(terminalFd_);
    }
    if (file_) {
        std::fclose(file_);
    }
}

std::ostream& RunLog::terminal() {
    return terminal_ ? *terminal_ : std::cerr;
}

void RunLog::attach(Log& log) {
    // The lines so far were said to no one (the engine starts silent): with --verbose they are
    // on the terminal too.
    if (verbose_) {
        for (const LogLine& line : log.lines()) {
            Log::print(stderr, line);
        }
    }
    log.setEcho(verbose_);
    log.setFile(file_);
}

} // namespace rc
