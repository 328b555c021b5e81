#include "game/menus/Typewriter.h"

namespace menus {

std::size_t characterLength(const std::string& text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A broken sequence is typed byte by byte rather than swallowing what follows.
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

rc::Routine typeText(rc::Ref<rc::Text> target, std::string text, float pause,
                     std::function<void()> tick) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = characterLength(text, i);
        if (target) {
            target->text += text.substr(i, n);
        }
        // The pace is one 16-bit text unit per pause: a character beyond them (a four-byte
        // sequence, two units) shows whole at once but ticks and waits twice.
        for (int unit = n == 4 ? 2 : 1; unit > 0; --unit) {
            if (tick) {
                tick();
            }
            co_await rc::waitSeconds(pause);
        }
        i += n;
    }
}

} // namespace menus
