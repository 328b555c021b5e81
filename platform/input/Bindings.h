#pragma once
// What the keyboard and the gamepad do in the window. Each action has keys, named as SDL names
// them ("W", "Space", "Left Ctrl", "F11"), and gamepad buttons, named as SDL names them ("a",
// "rightshoulder", "start"; the triggers "lefttrigger" and "righttrigger" count as buttons).
// The defaults are below; the settings (the user's settings file, which the settings screen
// writes) may replace an action's keys and buttons:
//
//   {"bindings": {"jump": "Space", "fire": ["Left Ctrl", "Right Ctrl", "J"]},
//    "gamepad": {"jump": "b", "bike": []}}
//
// Actions that click on-screen buttons find them by their handler names, so a key works only
// while its button is shown and interactable - as a finger would.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rc {

class Settings;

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

// Where a binding comes from; each has its own part of the settings.
enum class Device { Keyboard, Gamepad };

struct Bindings {
    std::array<std::vector<std::string>, kActionCount> keys;
    std::array<std::vector<std::string>, kActionCount> buttons; // the gamepad's

    const std::vector<std::string>& of(Action a) const { return keys[static_cast<std::size_t>(a)]; }
    const std::vector<std::string>& of(Device d, Action a) const;

    static Bindings defaults();
    // The defaults with the settings' "bindings" and "gamepad" applied (none: the defaults). An
    // unknown action or a value that is not a name (or a list of them) is reported in problems
    // and the action keeps its default. An action may have no gamepad button, but keeps a key.
    static Bindings fromSettings(const Settings* settings, std::vector<std::string>& problems);

    // Makes name do action alone on that device, in the settings: the actions that had it let it
    // go, and one left with nothing takes the action's old first name instead (the two swap).
    // "" or why it could not be saved.
    static std::string bind(Settings& settings, Device device, Action action,
                            const std::string& name);
    // The device's bindings back to the defaults, in the settings.
    static std::string reset(Settings& settings, Device device);

    // "bindings" or "gamepad".
    static const char* settingsPrefix(Device device);
    static const char* name(Action a);
    static std::optional<Action> fromName(const std::string& name);
    // The button handlers an action clicks, first match wins; empty for the others.
    static std::vector<std::string> handlers(Action a);
    // What a person calls a gamepad button: "A", "RB", "RT", "Start"; the name itself when
    // there is no shorter one.
    static std::string buttonLabel(const std::string& name);
    // What an on-screen button running a handler shows as its key (transform, powers, pause):
    // handler -> the action's first key, short ("Esc"). A button back to the robot shows the
    // robot key, though the bike and UFO keys also toggle back.
    std::map<std::string, std::string> keyHints() const;
};

} // namespace rc
