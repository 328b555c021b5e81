#pragma once
// Turns the window's events into the game's input: the mouse is finger 0 and each touch a
// finger of its own, all routed through the UISystem (so a thumb on the move joystick and
// another on the fire button both work); keys and the gamepad drive the standard buttons and
// axes, the two on-screen joysticks (tags "JoyStick1" move, "JoyStick2" turn) while no finger
// holds them, and click on-screen buttons by handler name. Ads take presses first.
//
// Mouse: a left press on no UI element is also "Fire1"; dragging with the right button turns.
// Gamepad: left stick moves, right stick turns; its buttons do what the bindings say (by
// default A jumps, RB or RT fires, Y turns into the bike and back, B into the UFO and back, X
// is the first power, Start pauses).
//
// While the input system asks for the next key or gamepad button (a settings screen binding
// one), the next one pressed is answered by its name and does nothing else.

#include "platform/input/Vec2.h"
#include "platform/input/Bindings.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

union SDL_Event;

namespace rc {

class AdPainter;
class World;

enum class WindowCommand { None, Quit, ToggleFullscreen, Screenshot };

class InputRouter {
public:
    InputRouter(World& world, AdPainter& ads, const Bindings& bindings);
    ~InputRouter();
    // New bindings from the next event on (what is held is let go first).
    void setBindings(const Bindings& bindings);

    // Window coordinates to drawable pixels (above 1 on high-DPI displays), and the drawable
    // size that touch positions (0..1) are scaled to.
    void setPixelScale(Vec2 scale) { pixelScale_ = scale; }
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }

    WindowCommand handle(const SDL_Event& event);
    // Once a frame before the world advances: axes and joysticks from keys and gamepads.
    void update();
    // The window lost focus: keys are let go and the mission pauses.
    void focusLost();

    // Clicks the first active, interactable button bound to one of the handlers.
    static bool clickHandler(World& world, const std::vector<std::string>& handlers);

    // What the bindings named that SDL does not know: "key 'Kay'", "gamepad button 'z'".
    const std::vector<std::string>& unknownNames() const { return unknownNames_; }

private:
    bool keyAction(Action a, bool down, int source);
    void padButton(const std::string& name, bool down, int source);
    bool answersCapture(Device device, const std::string& name);
    void releaseAll();
    void setFireSource(int source, bool held);
    void driveStick(const char* tag, Vec2 value, bool& drove);
    bool held(Action a) const;
    Vec2 padStick(int axisX, int axisY) const;

    World& world_;
    AdPainter& ads_;
    std::map<int, Action> keyActions_; // SDL keycode -> action
    // Gamepad button name -> its actions; a press does the first that has something to do.
    std::map<std::string, std::vector<Action>> padActions_;
    std::vector<std::string> unknownNames_;
    std::set<Action> held_;
    std::set<std::string> padHeld_;   // buttons and triggers down, by name
    bool triggerDown_[2] = {false, false}; // left, right: past half way
    std::map<std::int64_t, int> fingers_; // SDL finger id -> our finger id
    int nextFinger_ = 1;
    std::set<int> adFingers_; // fingers whose press an ad took
    std::uint32_t fireSources_ = 0;
    bool mouseLeft_ = false;
    bool mouseRight_ = false;
    Vec2 mouseTurn_;
    Vec2 pixelScale_{1, 1};
    Vec2 screen_{1280, 720};
    bool droveMove_ = false, droveTurn_ = false;
    std::vector<void*> pads_; // SDL_GameController*
};

} // namespace rc
