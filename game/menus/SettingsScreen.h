#pragma once
// The settings screen, reached from the title menu and the pause screen: the music's and the
// effects' volumes, full screen and the window's size, the on-screen controls' size and
// opacity, and the key and gamepad bindings (press the binding, then the key or button to bind;
// Escape cancels; reset goes back to the defaults). Every change goes through the world's
// Settings at once, into the player's settings file; the window and the on-screen controls
// (OnScreenControls) apply it. The screen shows what the settings say, also when they change
// elsewhere (F11).
//
// It sits on an object that stays active and opens and closes its panel; its buttons pass the
// setting or the action they change as their argument ("audio.music", "jump").

#include "platform/core/World.h"
#include "platform/input/Bindings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

class SettingsScreen : public rc::Behaviour {
public:
    // A number setting (PlayerSettings.h): its value as a text and as a bar.
    struct Slider {
        std::string setting;
        rc::Ref<rc::Text> value;
        rc::Ref<rc::Image> bar;
    };
    // An action (by its bindings name) with the text that says what it is and the one that
    // shows what it is bound to.
    struct Binding {
        std::string action;
        rc::Ref<rc::Text> label;
        rc::Ref<rc::Text> names;
    };

    rc::ObjectRef panel;
    std::vector<rc::ObjectRef> pages; // one shown at a time, the first on opening
    std::vector<Slider> sliders;
    rc::Ref<rc::Text> fullscreenValue;
    rc::Ref<rc::Text> windowSizeValue;
    std::vector<Binding> keys;
    std::vector<Binding> buttons; // the gamepad's
    rc::Ref<rc::Text> prompt;     // what the screen waits for, while it waits

    void onStart() override;
    void onFrame() override;

    void Open();
    void Close();
    void ShowPage(int page);
    void Raise(std::string setting);
    void Lower(std::string setting);
    void ToggleFullscreen();
    void NextWindowSize();
    void BindKey(std::string action);
    void BindButton(std::string action);
    void ResetKeys();
    void ResetButtons();

private:
    void step(const std::string& setting, int steps);
    void listen(rc::Device device, const std::string& action);
    void stopListening();
    void show();

    struct Listening {
        rc::Device device;
        rc::Action action;
    };
    std::optional<Listening> listening_;
    std::uint64_t shownRevision_ = 0;
};

template <> struct rc::RecordFields<SettingsScreen::Slider> {
    static void describe(RecordBuilder<SettingsScreen::Slider>& r) {
        r.field("setting", &SettingsScreen::Slider::setting)
            .field("value", &SettingsScreen::Slider::value)
            .field("bar", &SettingsScreen::Slider::bar);
    }
};

template <> struct rc::RecordFields<SettingsScreen::Binding> {
    static void describe(RecordBuilder<SettingsScreen::Binding>& r) {
        r.field("action", &SettingsScreen::Binding::action)
            .field("label", &SettingsScreen::Binding::label)
            .field("names", &SettingsScreen::Binding::names);
    }
};
