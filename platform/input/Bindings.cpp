/*
 * Builds the table of keys and buttons in two layers: the defaults first, then whatever valid
 * entries the settings hold, one device at a time. Rebinding goes the other way: it works out the
 * current table, edits lists of names and stores them in the settings, so a Bindings built earlier
 * doesn't change and has to be built again with fromSettings. Action values index the name table
 * and both arrays throughout.
 */
#include "platform/input/Bindings.h"

#include "platform/prefs/Settings.h"

#include <algorithm>

namespace rc {

namespace {

// Indexed by Action, so the order must match the enum's. These are also the keys looked up in the
// settings: renaming one makes entries saved under the old name unknown.
constexpr std::array<const char*, kActionCount> kNames{
    "moveUp",   "moveDown", "moveLeft", "moveRight",  "turnLeft",  "turnRight", "turnUp",
    "turnDown", "jump",     "fire",     "pause",      "bike",      "ufo",       "robot",
    "power1",   "power2",   "power3",   "fullscreen", "screenshot"};

std::size_t at(Action a) {
    return static_cast<std::size_t>(a);
}

// The settings' names for one device over the defaults.
void apply(const Settings& settings, Device device, Bindings& b,
           std::vector<std::string>& problems) {
    const std::string prefix = Bindings::settingsPrefix(device);
    const char* what = device == Device::Keyboard ? "key" : "gamepad button";
    // A value stored at the prefix itself means the file has something like "bindings": "W" where
    // an object belongs, so there are no actions to go through.
    if (settings.has(prefix)) {
        problems.push_back(prefix + ": expected an object of action: " + what + " names");
        return;
    }
    for (const std::string& key : settings.keysUnder(prefix)) {
        // Keys arrive with their prefix; one more character is dropped for the dot, so
        // "bindings.jump" becomes "jump".
        const std::string action = key.substr(prefix.size() + 1);
        const auto a = Bindings::fromName(action);
        if (!a) {
            problems.push_back(prefix + ": unknown action '" + action + "'");
            continue;
        }
        std::optional<std::vector<std::string>> names = settings.getTexts(key);
        // An empty name is refused on both devices, but an empty list only for the keyboard:
        // "bike": [] takes the button away on the gamepad and is reported as a problem for a key.
        const bool ok = names &&
                        std::none_of(names->begin(), names->end(),
                                     [](const std::string& n) { return n.empty(); }) &&
                        (device == Device::Gamepad || !names->empty());
        if (!ok) {
            problems.push_back(prefix + ": '" + action + "' needs a " + what +
                               " name or a list of " + what + " names");
            continue;
        }
        (device == Device::Keyboard ? b.keys : b.buttons)[at(*a)] = std::move(*names);
    }
}

} // namespace

const char* Bindings::name(Action a) {
    return kNames[at(a)];
}

// The match is exact, including case: "jump" is found, "Jump" is not.
std::optional<Action> Bindings::fromName(const std::string& n) {
    for (std::size_t i = 0; i < kActionCount; ++i) {
        if (n == kNames[i]) {
            return static_cast<Action>(i);
        }
    }
    return std::nullopt;
}

const char* Bindings::settingsPrefix(Device device) {
    return device == Device::Keyboard ? "bindings" : "gamepad";
}

const std::vector<std::string>& Bindings::of(Device d, Action a) const {
    return (d == Device::Keyboard ? keys : buttons)[at(a)];
}

Bindings Bindings::defaults() {
    Bindings b;
    // Leaving out the last argument gives the action an empty button list, which is how an action
    // starts with no gamepad button.
    auto set = [&](Action a, std::vector<std::string> k, std::vector<std::string> pad = {}) {
        b.keys[at(a)] = std::move(k);
        b.buttons[at(a)] = std::move(pad);
    };
    set(Action::MoveUp, {"W"});
    set(Action::MoveDown, {"S"});
    set(Action::MoveLeft, {"A"});
    set(Action::MoveRight, {"D"});
    set(Action::TurnLeft, {"Left"});
    set(Action::TurnRight, {"Right"});
    set(Action::TurnUp, {"Up"});
    set(Action::TurnDown, {"Down"});
    set(Action::Jump, {"Space"}, {"a"});
    set(Action::Fire, {"Left Ctrl", "Right Ctrl"}, {"rightshoulder", "righttrigger"});
    set(Action::Pause, {"Escape", "P"}, {"start"});
    set(Action::Bike, {"B"}, {"y"});
    set(Action::Ufo, {"U"}, {"b"});
    set(Action::Robot, {"R"});
    set(Action::Power1, {"1"}, {"x"});
    set(Action::Power2, {"2"});
    set(Action::Power3, {"3"});
    set(Action::Fullscreen, {"F11"});
    set(Action::Screenshot, {"F12"});
    return b;
}

// Problems are appended and never stop the work, so the result is usable whatever the settings
// hold. Null settings give the plain defaults.
Bindings Bindings::fromSettings(const Settings* settings, std::vector<std::string>& problems) {
    Bindings b = defaults();
    if (settings) {
        apply(*settings, Device::Keyboard, b, problems);
        apply(*settings, Device::Gamepad, b, problems);
    }
    return b;
}

std::string Bindings::bind(Settings& settings, Device device, Action action,
                           const std::string& name) {
    // Problems in the stored settings don't matter here: a bad entry counts as its default, as it
    // does when the bindings are loaded.
    std::vector<std::string> ignored;
    // A snapshot taken before any change: the loop writes to the settings, yet each decision, and
    // the name given in exchange, must rest on the bindings as they were.
    const Bindings now = fromSettings(&settings, ignored);
    const std::vector<std::string>& before = now.of(device, action);
    const std::string prefix = std::string(settingsPrefix(device)) + ".";
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const auto other = static_cast<Action>(i);
        std::vector<std::string> names = now.of(device, other);
        // Actions that don't have the name are not written, so their settings stay as they are.
        if (other == action || std::find(names.begin(), names.end(), name) == names.end()) {
            continue;
        }
        std::erase(names, name);
        // With the defaults, binding jump to "W" empties moveUp, which takes "Space" in return.
        // Binding jump to "Left Ctrl" leaves fire with "Right Ctrl", so nothing is swapped. If the
        // action had no name of its own, as robot has none on the gamepad, there is nothing to
        // give and the other's list is stored empty.
        if (names.empty() && !before.empty() && before.front() != name) {
            names.push_back(before.front());
        }
        if (std::string problem = settings.setTexts(prefix + Bindings::name(other), names);
            !problem.empty()) {
            return problem;
        }
    }
    // Stored last, after the others have let go of the name. The single name replaces the action's
    // whole list, so fire bound to "J" loses both Ctrl keys.
    return settings.setTexts(prefix + Bindings::name(action), {name});
}

// Resets the prefix itself, so one device's bindings go back while the other's stay.
std::string Bindings::reset(Settings& settings, Device device) {
    return settings.reset(settingsPrefix(device));
}

// Toggles list two handlers, one for each direction. keyHints also reads these lists, so a change
// here alters the keys shown on buttons.
std::vector<std::string> Bindings::handlers(Action a) {
    switch (a) {
    case Action::Pause:
        return {"pause", "BikePause"};
    case Action::Bike:
        return {"RobotToBike", "BikeToRobot"};
    case Action::Ufo:
        return {"Robot_To_UFO", "UFO_To_Robot"};
    case Action::Robot:
        return {"BikeToRobot", "UFO_To_Robot"};
    case Action::Power1:
        return {"FireBall_Power"};
    case Action::Power2:
        return {"Fire_Power"};
    case Action::Power3:
        return {"MegicSpell_Power"};
    default:
        return {};
    }
}

std::string Bindings::buttonLabel(const std::string& name) {
    static const std::map<std::string, std::string> labels = {{"a", "A"},
                                                              {"b", "B"},
                                                              {"x", "X"},
                                                              {"y", "Y"},
                                                              {"back", "Back"},
                                                              {"guide", "Guide"},
                                                              {"start", "Start"},
                                                              {"leftstick", "L3"},
                                                              {"rightstick", "R3"},
                                                              {"leftshoulder", "LB"},
                                                              {"rightshoulder", "RB"},
                                                              {"lefttrigger", "LT"},
                                                              {"righttrigger", "RT"},
                                                              {"dpup", "D-pad up"},
                                                              {"dpdown", "D-pad down"},
                                                              {"dpleft", "D-pad left"},
                                                              {"dpright", "D-pad right"}};
    const auto it = labels.find(name);
    return it == labels.end() ? name : it->second;
}

// Robot has to come before Bike and Ufo: emplace keeps the first entry for a handler.
// "BikeToRobot" gets "R" from Robot, and Bike's later attempt to add "B" for it is ignored, while
// "RobotToBike" still gets "B".
std::map<std::string, std::string> Bindings::keyHints() const {
    std::map<std::string, std::string> hints;
    for (Action a : {Action::Robot, Action::Pause, Action::Power1, Action::Power2, Action::Power3,
                     Action::Bike, Action::Ufo}) {
        // front() on an empty list would be undefined, and without a key there is nothing to show.
        if (of(a).empty()) {
            continue;
        }
        const std::string& key = of(a).front();
        for (const std::string& handler : handlers(a)) {
            hints.emplace(handler, key == "Escape" ? "Esc" : key);
        }
    }
    return hints;
}

} // namespace rc
