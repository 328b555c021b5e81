#pragma once
// The settings the player changes in the game's settings screen, with their ranges and
// defaults: one table for the screen that changes them and for whoever applies them (the
// window's sound and size, the on-screen controls). They live in the user's settings file
// (Settings.h); a value that is missing or not of its kind reads as the default, one out of
// range as the nearest end.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace rc {

class Settings;

// A number between a least and a most value, changed in steps.
struct NumberSetting {
    const char* key;
    double least, most, step, byDefault;
};

inline constexpr NumberSetting kMusicVolume{"audio.music", 0, 1, 0.1, 1};
inline constexpr NumberSetting kEffectsVolume{"audio.effects", 0, 1, 0.1, 1};
// The on-screen controls' scale and opacity.
inline constexpr NumberSetting kControlsSize{"controls.size", 0.6, 1.5, 0.1, 1};
inline constexpr NumberSetting kControlsOpacity{"controls.opacity", 0.2, 1, 0.1, 1};
inline constexpr std::array<NumberSetting, 4> kNumberSettings{kMusicVolume, kEffectsVolume,
                                                              kControlsSize, kControlsOpacity};

inline constexpr const char* kFullscreen = "window.fullscreen";
inline constexpr const char* kWindowWidth = "window.width";
inline constexpr const char* kWindowHeight = "window.height";
// The window sizes the settings screen offers, in turn.
inline constexpr std::array<std::pair<int, int>, 4> kWindowSizes{
    {{1280, 720}, {1600, 900}, {1920, 1080}, {960, 540}}};

// The number setting of that key; null when there is none.
const NumberSetting* numberSetting(std::string_view key);
double readNumber(const Settings& settings, const NumberSetting& setting);
// value moved by steps (down when negative), on the setting's grid and inside its range.
double stepNumber(const NumberSetting& setting, double value, int steps);
// Nothing when the settings do not say.
std::optional<bool> readFullscreen(const Settings& settings);
std::optional<std::pair<int, int>> readWindowSize(const Settings& settings);

} // namespace rc
