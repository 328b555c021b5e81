/*
 * Turns button presses into writes to the world's Settings and draws the screen back from those
 * settings, so the texts hold no state of their own. A handler changes a setting and returns;
 * onFrame then sees that the revision differs from the one last drawn and calls show(), which
 * rewrites the texts and bars. Binding takes longer: listen() asks the input system to capture and
 * fills listening_, onFrame polls for the answer, and stopListening() drops the wait. Since a wait
 * lives in listening_ and not in the settings, code that starts or ends one calls show() itself.
 */
#include "game/menus/SettingsScreen.h"

#include "game/menus/MenuObjects.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Settings.h"

#include <cmath>

namespace {

// Rounds before the cast, which would cut off the fraction: 0.29 * 100 is 28.999999999999996 as a
// double and would otherwise read 28%.
std::string percent(double value) {
    return std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
}

void setText(const rc::Ref<rc::Text>& text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

// "Left Ctrl / J"; gamepad buttons by their short names ("RB / RT"); "-" for none.
std::string namesText(rc::Device device, const std::vector<std::string>& names) {
    std::string shown;
    for (const std::string& name : names) {
        shown += (shown.empty() ? "" : " / ") +
                 (device == rc::Device::Gamepad ? rc::Bindings::buttonLabel(name) : name);
    }
    return shown.empty() ? "-" : shown;
}

} // namespace

void SettingsScreen::onStart() {
    show();
}

void SettingsScreen::onFrame() {
    auto* settings = world().system<rc::Settings>();
    auto* input = world().system<rc::InputSystem>();
    // An empty optional from takeCaptured means that nothing has been pressed yet, so the wait
    // goes on into the next frame.
    if (listening_ && input && settings) {
        if (std::optional<std::string> answer = input->takeCaptured()) {
            // Copied out first because reset() destroys the value, and the binding below still
            // needs its device and action.
            const Listening was = *listening_;
            listening_.reset();
            // Escape (or anything of the other device) is no binding: it cancels.
            if (!answer->empty() && !(was.device == rc::Device::Keyboard && *answer == "Escape")) {
                rc::Bindings::bind(*settings, was.device, was.action, *answer);
            }
            // Needed after a cancel too: no setting was written, so the revision check below would
            // leave the "..." standing.
            show();
        }
    }
    if (settings && settings->revision() != shownRevision_) {
        show();
    }
}

// Returns to the first page whichever one was open before, and redraws even when ShowPage had no
// wait to drop.
void SettingsScreen::Open() {
    menus::setActive(panel, true);
    ShowPage(0);
    show();
}

// The wait has to end here because the object stays active behind its closed panel: onFrame would
// keep polling and bind the next key pressed elsewhere.
void SettingsScreen::Close() {
    stopListening();
    menus::setActive(panel, false);
}

// Drops a pending wait first, as its row may be on the page being left. A number outside the list
// matches no page and hides them all.
void SettingsScreen::ShowPage(int page) {
    stopListening();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        menus::setActive(pages[i], static_cast<int>(i) == page);
    }
}

void SettingsScreen::Raise(std::string setting) {
    step(setting, 1);
}

void SettingsScreen::Lower(std::string setting) {
    step(setting, -1);
}

// Starts from the stored value, not from the text on the screen, and leaves the limits to the
// setting's own description. An unknown name or a missing Settings system changes nothing.
void SettingsScreen::step(const std::string& setting, int steps) {
    auto* settings = world().system<rc::Settings>();
    const rc::NumberSetting* number = rc::numberSetting(setting);
    if (settings && number) {
        settings->setNumber(number->key,
                            rc::stepNumber(*number, rc::readNumber(*settings, *number), steps));
    }
}

void SettingsScreen::ToggleFullscreen() {
    if (auto* settings = world().system<rc::Settings>()) {
        // A setting not stored yet counts as off, so the first toggle writes true. show() uses the
        // same default, which keeps the text and the toggle in step.
        settings->setBool(rc::kFullscreen, !rc::readFullscreen(*settings).value_or(false));
    }
}

void SettingsScreen::NextWindowSize() {
    auto* settings = world().system<rc::Settings>();
    if (!settings) {
        return;
    }
    const auto now = rc::readWindowSize(*settings);
    // The first size is the answer when none is stored or the stored one is not in the list, and
    // also follows the last one. The list must not be empty, as next is dereferenced below.
    auto next = rc::kWindowSizes.begin();
    // Testing now in the condition skips the loop when no size is stored, so *now is not read from
    // an empty optional.
    for (auto it = rc::kWindowSizes.begin(); now && it != rc::kWindowSizes.end(); ++it) {
        if (*it == *now) {
            next =
                std::next(it) == rc::kWindowSizes.end() ? rc::kWindowSizes.begin() : std::next(it);
        }
    }
    settings->setNumber(rc::kWindowWidth, next->first);
    settings->setNumber(rc::kWindowHeight, next->second);
}

void SettingsScreen::BindKey(std::string action) {
    listen(rc::Device::Keyboard, action);
}

void SettingsScreen::BindButton(std::string action) {
    listen(rc::Device::Gamepad, action);
}

// Starts a wait for one action on one device. An unknown action name returns before anything
// changes, so a wait already running stays as it was; a known one replaces it.
void SettingsScreen::listen(rc::Device device, const std::string& action) {
    auto* input = world().system<rc::InputSystem>();
    const std::optional<rc::Action> a = rc::Bindings::fromName(action);
    if (!input || !a) {
        return;
    }
    input->captureNext(device);
    listening_ = Listening{device, *a};
    show();
}

// Ends the wait on both sides, here and in the input system, so that a late answer is not left for
// the next wait. Without a wait it returns early, which lets callers use it freely and saves a
// redraw.
void SettingsScreen::stopListening() {
    if (!listening_) {
        return;
    }
    listening_.reset();
    if (auto* input = world().system<rc::InputSystem>()) {
        input->cancelCapture();
    }
    show();
}

// The wait ends before the reset, or a key pressed afterwards would be bound over the restored
// defaults.
void SettingsScreen::ResetKeys() {
    stopListening();
    if (auto* settings = world().system<rc::Settings>()) {
        rc::Bindings::reset(*settings, rc::Device::Keyboard);
    }
}

void SettingsScreen::ResetButtons() {
    stopListening();
    if (auto* settings = world().system<rc::Settings>()) {
        rc::Bindings::reset(*settings, rc::Device::Gamepad);
    }
}

// Redraws everything from the settings and listening_. It writes no setting, so calling it from
// onFrame cannot set off another redraw.
void SettingsScreen::show() {
    const auto* settings = world().system<rc::Settings>();
    if (!settings) {
        return;
    }
    shownRevision_ = settings->revision();
    for (const Slider& s : sliders) {
        if (const rc::NumberSetting* number = rc::numberSetting(s.setting)) {
            const double value = rc::readNumber(*settings, *number);
            setText(s.value, percent(value));
            if (s.bar) {
                // The text shows the value itself, the bar its place between the limits: with
                // limits 0.5 and 1.5, a value of 0.75 reads 75% but fills a quarter of the bar.
                s.bar->setFillAmount(
                    static_cast<float>((value - number->least) / (number->most - number->least)));
            }
        }
    }
    setText(fullscreenValue, rc::readFullscreen(*settings).value_or(false) ? "ON" : "OFF");
    const auto size = rc::readWindowSize(*settings);
    setText(windowSizeValue,
            size ? std::to_string(size->first) + " x " + std::to_string(size->second) : "AUTO");

    std::vector<std::string> problems; // the window reports them
    const rc::Bindings bindings = rc::Bindings::fromSettings(settings, problems);
    std::string waitingFor;
    // Both lists go through the same steps; they are paired by pointer so that the rows are not
    // copied on each redraw.
    for (const auto& [device, rows] :
         {std::pair{rc::Device::Keyboard, &keys}, std::pair{rc::Device::Gamepad, &buttons}}) {
        for (const Binding& row : *rows) {
            const std::optional<rc::Action> a = rc::Bindings::fromName(row.action);
            if (!a) {
                continue;
            }
            // The device has to match as well, since one action can have a row in both lists and
            // just the one being bound should show "...".
            const bool waiting =
                listening_ && listening_->device == device && listening_->action == *a;
            setText(row.names, waiting ? "..." : namesText(device, bindings.of(device, *a)));
            if (waiting) {
                // The prompt uses the wording of the row's label and falls back to the action's
                // name when the row has none.
                waitingFor = row.label ? row.label->text : row.action;
            }
        }
    }
    setText(prompt, !listening_ ? ""
                    : listening_->device == rc::Device::Keyboard
                        ? "PRESS A KEY FOR " + waitingFor + "  (ESC CANCELS)"
                        : "PRESS A GAMEPAD BUTTON FOR " + waitingFor + "  (A KEY CANCELS)");
}
