#pragma once
// What the keyboard does in the window. Each action has one or more keys, named as SDL names
// them ("W", "Space", "Left Ctrl", "F11"). The defaults are below; the user's settings file
// (settings.json in the configuration directory) may replace an action's keys:
//
//   {"bindings": {"jump": "Space", "fire": ["Left Ctrl", "Right Ctrl", "J"]}}
//
// Actions that click on-screen buttons find them by their handler names, so a key works only
// while its button is shown and interactable - as a finger would.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rc {

enum class Action {
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    TurnLeft,
    TurnRight,
    TurnUp,
    TurnDown,
    Jump,
    Fire,
    Pause,
    Bike,
    Ufo,
    Robot,
    Power1,
    Power2,
    Power3,
    Fullscreen,
    Screenshot,
};
inline constexpr std::size_t kActionCount = 19;

struct Bindings {
    std::array<std::vector<std::string>, kActionCount> keys;

    const std::vector<std::string>& of(Action a) const { return keys[static_cast<std::size_t>(a)]; }

    static Bindings defaults();
    // The defaults with the file's "bindings" applied. A missing file or a file without
    // bindings is no problem; an unknown action or a value that is not a key name (or a list
    // of them) is reported in problems and the action keeps its default.
    static Bindings load(const std::filesystem::path& settingsFile,
                         std::vector<std::string>& problems);

    static const char* name(Action a);
    static std::optional<Action> fromName(const std::string& name);
    // The button handlers an action clicks, first match wins; empty for the others.
    static std::vector<std::string> handlers(Action a);
    // What an on-screen button running a handler shows as its key (transform, powers, pause):
    // handler -> the action's first key, short ("Esc"). A button back to the robot shows the
    // robot key, though the bike and UFO keys also toggle back.
    std::map<std::string, std::string> keyHints() const;
};

} // namespace rc
