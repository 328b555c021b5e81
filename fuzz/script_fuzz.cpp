// Headless scripts from arbitrary bytes: the parser must either accept a line or name it in an
// error, and what it accepts must be a command the runner can carry out as it stands.

#include "app/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool within(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rc::ScriptParseResult parsed = rc::parseScript(text, "fuzz.script");

    int lines = 1;
    for (char c : text) {
        lines += c == '\n';
    }
    for (const std::string& e : parsed.errors) {
        require(e.rfind("fuzz.script:", 0) == 0);
    }
    int previous = 0;
    for (const rc::ScriptCommand& c : parsed.script.commands) {
        require(c.line > previous && c.line <= lines);
        previous = c.line;
        require(!c.source.empty());
        switch (c.op) {
        case rc::ScriptOp::Wait:
        case rc::ScriptOp::WaitUntilScene:
            require(within(c.x, 0, 1e9));
            break;
        case rc::ScriptOp::Stick:
            require(within(c.x, -1, 1) && within(c.y, -1, 1));
            break;
        case rc::ScriptOp::Axis:
            require(within(c.x, -1, 1));
            break;
        case rc::ScriptOp::Tap:
            require(within(c.x, -1e9, 1e9) && within(c.y, -1e9, 1e9));
            break;
        case rc::ScriptOp::Click:
        case rc::ScriptOp::ExpectActive:
        case rc::ScriptOp::ExpectInactive:
        case rc::ScriptOp::ExpectText:
            require(!c.name.empty() && c.name.front() != '/' && c.name.back() != '/');
            break;
        default:
            break;
        }
    }
    return 0;
}
