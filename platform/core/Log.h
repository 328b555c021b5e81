#pragma once
// The engine log: plain lines at information, warning or error level, to standard error
// (unless silenced), to a log file if one is given, and to the trace as "log" events.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rc {

class Trace;

enum class LogLevel { Info, Warning, Error };
// "info", "warning" or "error", as the trace writes it.
const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    explicit Log(Trace& trace) : trace_(trace) {}

    void info(const std::string& text) { write(LogLevel::Info, text); }
    // Something the game goes on with but someone should look at (content outside its range).
    void warning(const std::string& text) { write(LogLevel::Warning, text); }
    void error(const std::string& text) { write(LogLevel::Error, text); }
    void write(LogLevel level, const std::string& text);

    void setEcho(bool echoToStderr) { echo_ = echoToStderr; }
    // Every line logged so far, and each from now on as it comes, is written to file as well
    // (null: none).
    void setFile(std::FILE* file);
    // A line as the log writes it ("warning: " or "error: " before the text), flushed.
    static void print(std::FILE* to, const LogLine& line);
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    Trace& trace_;
    bool echo_ = true;
    std::FILE* file_ = nullptr;
    std::vector<LogLine> lines_;
};

} // namespace rc
