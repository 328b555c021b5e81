/*
 * Ties each action to its name in the settings file, its keys and the on-screen button handlers it
 * clicks. load starts from defaults, turns the file's action names into enum values with fromName,
 * and replaces the keys of each action that has a valid entry. keyHints joins the resulting keys
 * with the handlers table, so the hints follow the user's bindings.
 */
#include "render/Bindings.h"

#include "platform/files/ReadFile.h"
#include "platform/prefs/Settings.h"

#include <nlohmann/json.hpp>

namespace rc {

namespace {

// In the order of the Action enum, because name and fromName convert by index: "jump" is at 8, the
// value of Action::Jump. A new action needs its name at the same position and a larger
// kActionCount; a missing name would leave a null pointer for fromName to compare with.
constexpr std::array<const char*, kActionCount> kNames{
    "moveUp",   "moveDown", "moveLeft", "moveRight",  "turnLeft",  "turnRight", "turnUp",
    "turnDown", "jump",     "fire",     "pause",      "bike",      "ufo",       "robot",
    "power1",   "power2",   "power3",   "fullscreen", "screenshot"};

} // namespace

const char* Bindings::name(Action a) {
    return kNames[static_cast<std::size_t>(a)];
}

// The match is exact and case-sensitive: "jump" is found, "Jump" is not.
std::optional<Action> Bindings::fromName(const std::string& n) {
    for (std::size_t i = 0; i < kActionCount; ++i) {
        if (n == kNames[i]) {
            return static_cast<Action>(i);
        }
    }
    return std::nullopt;
}

Bindings Bindings::defaults() {
    Bindings b;
    auto set = [&](Action a, std::vector<std::string> k) {
        b.keys[static_cast<std::size_t>(a)] = std::move(k);
    };
    set(Action::MoveUp, {"W"});
    set(Action::MoveDown, {"S"});
    set(Action::MoveLeft, {"A"});
    set(Action::MoveRight, {"D"});
    set(Action::TurnLeft, {"Left"});
    set(Action::TurnRight, {"Right"});
    set(Action::TurnUp, {"Up"});
    set(Action::TurnDown, {"Down"});
    set(Action::Jump, {"Space"});
    set(Action::Fire, {"Left Ctrl", "Right Ctrl"});
    set(Action::Pause, {"Escape", "P"});
    set(Action::Bike, {"B"});
    set(Action::Ufo, {"U"});
    set(Action::Robot, {"R"});
    set(Action::Power1, {"1"});
    set(Action::Power2, {"2"});
    set(Action::Power3, {"3"});
    set(Action::Fullscreen, {"F11"});
    set(Action::Screenshot, {"F12"});
    return b;
}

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

std::map<std::string, std::string> Bindings::keyHints() const {
    std::map<std::string, std::string> hints;
    // The order matters because emplace keeps the first entry for a handler. BikeToRobot is listed
    // under both Robot and Bike; with the defaults Robot gives it "R" first, and the later "B" is
    // ignored.
    for (Action a : {Action::Robot, Action::Pause, Action::Power1, Action::Power2, Action::Power3,
                     Action::Bike, Action::Ufo}) {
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

Bindings Bindings::load(const std::filesystem::path& settingsFile,
                        std::vector<std::string>& problems) {
    Bindings b = defaults();
    std::string text;
    // The file is the user's settings, which rc::Settings reads (and reports) too.
    if (!readWholeFile(settingsFile, Settings::kMaxFileBytes, text).empty()) {
        return b;
    }
    // The false turns exceptions off, so malformed text comes back as a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back(settingsFile.string() + ": not a JSON object; using the default keys");
        return b;
    }
    auto it = doc.find("bindings");
    if (it == doc.end()) {
        return b;
    }
    if (!it->is_object()) {
        problems.push_back("bindings: expected an object of action: key names");
        return b;
    }
    // Each entry stands alone: a bad one is reported and skipped, and the others still apply.
    for (const auto& [action, value] : it->items()) {
        auto a = fromName(action);
        if (!a) {
            problems.push_back("bindings: unknown action '" + action + "'");
            continue;
        }
        std::vector<std::string> keys;
        bool ok = true;
        if (value.is_string()) {
            keys.push_back(value.get<std::string>());
        } else if (value.is_array()) {
            for (const auto& k : value) {
                // Once one element fails, ok stays false, so ["J", 5, "K"] is rejected whole
                // instead of binding J alone.
                ok = ok && k.is_string() && !k.get<std::string>().empty();
                if (ok) {
                    keys.push_back(k.get<std::string>());
                }
            }
        } else {
            ok = false;
        }
        // Catches an empty list and an empty single string. The emptiness test has to come before
        // front().
        ok = ok && !keys.empty() && !keys.front().empty();
        if (!ok) {
            problems.push_back("bindings: '" + action +
                               "' needs a key name or a list of key names");
            continue;
        }
        // Replaces the default keys, not adds to them: "fire": "J" leaves both Ctrl keys without
        // an action. Whether the names are real keys is not checked here.
        b.keys[static_cast<std::size_t>(*a)] = std::move(keys);
    }
    return b;
}

} // namespace rc
