/*
 * Stamps events with time and frame, hands them to the listeners, and turns them into text. A
 * field's value is read back through a variant, either as plain text for one field or as part of a
 * JSON line for the whole event. Both ways share one number format, so a finite number looks the
 * same in each.
 */
#include "platform/core/Trace.h"

#include <cmath>
#include <cstdio>

namespace rc {

const TraceValue* TraceEvent::field(const std::string& name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// Whole numbers below 1e15 in size print without point or exponent, and the limit keeps the cast
// within long long: 3.0 gives "3", 2.5 gives "2.5", 1e15 gives "1e+15".
static std::string numberText(double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

std::string TraceEvent::text(const std::string& name) const {
    const TraceValue* v = field(name);
    if (!v) {
        return "";
    }
    if (auto* i = std::get_if<std::int64_t>(v)) {
        return std::to_string(*i);
    }
    if (auto* d = std::get_if<double>(v)) {
        return numberText(*d);
    }
    if (auto* b = std::get_if<bool>(v)) {
        return *b ? "true" : "false";
    }
    // Only the string alternative is left here, so this get cannot throw.
    return std::get<std::string>(*v);
}

void Trace::emit(std::string kind, std::vector<std::pair<std::string, TraceValue>> fields) {
    if (listeners_.empty()) {
        return;
    }
    // The clocks are read once per event, so all listeners get the same stamp; a clock that is not
    // set counts as 0.
    TraceEvent event{time_ ? time_() : 0.0, frame_ ? frame_() : 0, std::move(kind), std::move(fields)};
    for (const auto& listener : listeners_) {
        listener(event);
    }
}

static void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, so that the bytes of UTF-8 text, all 0x80 or more, are not taken for negative
    // control characters and pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

std::string toJsonLine(const TraceEvent& event) {
    std::string out = "{\"t\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", event.t);
    out += buf;
    out += ",\"frame\":" + std::to_string(event.frame) + ",\"kind\":";
    appendJsonString(out, event.kind);
    for (const auto& [key, value] : event.fields) {
        out += ',';
        appendJsonString(out, key);
        out += ':';
        if (auto* i = std::get_if<std::int64_t>(&value)) {
            out += std::to_string(*i);
        } else if (auto* d = std::get_if<double>(&value)) {
            // JSON has no literal for infinity or NaN.
            out += std::isfinite(*d) ? numberText(*d) : "null";
        } else if (auto* b = std::get_if<bool>(&value)) {
            out += *b ? "true" : "false";
        } else {
            appendJsonString(out, std::get<std::string>(value));
        }
    }
    out += '}';
    return out;
}

} // namespace rc
