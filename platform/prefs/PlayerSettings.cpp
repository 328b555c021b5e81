/*
 * Turns stored settings text into values the game can use. Numbers are held to the limits in
 * kNumberSettings, with a default when unusable; fullscreen and window size come back empty
 * instead, leaving the choice to the caller.
 */
#include "platform/prefs/PlayerSettings.h"

#include "platform/prefs/Settings.h"

#include <algorithm>
#include <cmath>

namespace rc {

const NumberSetting* numberSetting(std::string_view key) {
    for (const NumberSetting& s : kNumberSettings) {
        if (key == s.key) {
            return &s;
        }
    }
    return nullptr;
}

double readNumber(const Settings& settings, const NumberSetting& setting) {
    const std::optional<double> value = settings.getNumber(setting.key);
    // Clamping alone would let NaN through and turn infinity into a limit, so both take the
    // default.
    return value && std::isfinite(*value) ? std::clamp(*value, setting.least, setting.most)
                                          : setting.byDefault;
}

double stepNumber(const NumberSetting& setting, double value, int steps) {
    // Snaps to the grid counted from least before stepping: with least 0, step 0.1 and value 0.52,
    // one step up gives 5 + 1, so 0.6.
    const double onGrid = std::round((value - setting.least) / setting.step) + steps;
    return std::clamp(setting.least + onGrid * setting.step, setting.least, setting.most);
}

std::optional<bool> readFullscreen(const Settings& settings) {
    const std::string text = settings.get(kFullscreen);
    if (text == "true" || text == "false") {
        return text == "true";
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> readWindowSize(const Settings& settings) {
    const std::optional<double> w = settings.getNumber(kWindowWidth);
    const std::optional<double> h = settings.getNumber(kWindowHeight);
    // The sizes the command line takes.
    if (!w || !h || !(*w >= 160 && *w <= 16384 && *h >= 120 && *h <= 16384)) {
        return std::nullopt;
    }
    // Fractions are cut off: 1280.7 becomes 1280.
    return std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
}

} // namespace rc
