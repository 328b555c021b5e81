#include "platform/core/Log.h"

#include "platform/core/Trace.h"

#include <cstdio>

namespace rc {

void Log::write(LogLevel level, const std::string& text) {
    // Kept for `expect log` and tests; a run logs a few hundred lines at most.
    lines_.push_back({level, text});
    if (echo_) {
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
    }
    trace_.emit("log", {{"level", std::string(level == LogLevel::Error ? "error" : "info")},
                        {"text", text}});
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
