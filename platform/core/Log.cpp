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

void Log::write(LogLevel level, const std::string& text) {
    // Kept for `expect log` and tests; a run logs a few hundred lines at most.
    lines_.push_back({level, text});
    if (echo_) {
        const bool plain = level == LogLevel::Info;
        std::fprintf(stderr, "%s%s%s\n", plain ? "" : logLevelName(level), plain ? "" : ": ",
                     text.c_str());
    }
    trace_.emit("log", {{"level", std::string(logLevelName(level))}, {"text", text}});
}

bool Log::contains(const std::string& text) const {
    for (const auto& line : lines_) {
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

} // namespace rc
