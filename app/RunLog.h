#pragma once
// Where a window run's messages go. The terminal gets what is said to the person who started
// the game (a bad flag, no display, the autopilot's lines, the run's report); the game's own
// log lines and whatever the audio and display libraries print on standard error go to this
// run's log file in the state directory:
//
//   $XDG_STATE_HOME/robot-city/robot-city-YYYYMMDD-HHMMSS-PID.log   (~/.local/state/robot-city/)
//
// The last kKeptRuns files are kept, older ones removed. With --verbose all of it stays on the
// terminal, and the log file still gets the game's lines.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace rc {

class Log;

class RunLog {
public:
    static constexpr int kKeptRuns = 5;

    // Opens this run's log file, first line `header` (the version and the command line), and
    // unless verbose sends the process's standard error into it. When no file can be made
    // (a read-only home) everything stays on the terminal.
    RunLog(bool verbose, const std::string& header);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // The person's messages: the terminal's standard error, wherever the libraries' went.
    std::ostream& terminal();
    // The game's log lines from now on, and those it logged already, into the file (and with
    // --verbose on the terminal). The log must go before this does.
    void attach(Log& log);
    // Empty when no file could be made.
    const std::filesystem::path& file() const { return path_; }

private:
    class TerminalBuffer;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool verbose_;
    int terminalFd_ = -1; // the terminal's standard error, kept while fd 2 is the file
    std::unique_ptr<TerminalBuffer> buffer_;
    std::unique_ptr<std::ostream> terminal_;
};

} // namespace rc
