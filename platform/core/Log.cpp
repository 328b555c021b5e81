/*
 * Stores each line in memory, then passes it to standard error unless silenced, to the file if one
 * is set, and to the trace.
 */
#include "platform/core/Log.h"

#include "platform/core/Trace.h"

#include <cstdio>

namespace rc {

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::print(std::FILE* to, const LogLine& line) {
    const bool plain = line.level == LogLevel::Info;
    std::fprintf(to, "%s%s%s\n", plain ? "" : logLevelName(line.level), plain ? "" : ": ",
                 line.text.c_str());
    // Flushed per line so that output already logged survives a later crash.
    std::fflush(to);
}

void Log::setFile(std::FILE* file) {
    file_ = file;
    if (file_) {
        // Lines logged before the file was set are replayed, except those dropped by clear().
        for (const LogLine& line : lines_) {
            print(file_, line);
        }
    }
}

void Log::write(LogLevel level, const std::string& text) {
    // Kept for `expect log` and tests; a run logs a few hundred lines at most.
    lines_.push_back({level, text});
    if (echo_) {
        print(stderr, lines_.back());
    }
    if (file_) {
        print(file_, lines_.back());
    }
    trace_.emit("log", {{"level", std::string(logLevelName(level))}, {"text", text}});
}

bool Log::contains(const std::string& text) const {
    for (const auto& line : lines_) {
        // Matches a whole line, without its level prefix; a fragment finds nothing.
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

} // namespace rc
