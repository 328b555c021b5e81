#pragma once
// Standard input by name: buttons ("Fire1", "Jump", ...), axes ("Horizontal", "Vertical"),
// the on-screen virtual buttons ("Teleport"), and the primary pointer.
//
// Timing. The window (or a script) feeds input between frames, before World::advance. What it
// feeds is seen by the whole of the next frame: its physics steps, onFrame, routines and
// delayed calls, onLateFrame. "Went down" and "went up" are cleared in this system's
// onFrameEnd, so each is true for exactly one frame. Input fed during a frame (from a hook) is
// seen for the rest of that frame only.
//
// Unknown names read as released / 0: a name the game asks about and nothing feeds is simply
// never pressed.

#include "platform/core/World.h"
#include "platform/input/Bindings.h"
#include "platform/input/Vec2.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

class InputSystem : public WorldSystem {
public:
    // ---- reading (the game) ----
    bool getButtonDown(std::string_view name) const { return state(buttons_, name).down; }
    bool getButton(std::string_view name) const { return state(buttons_, name).held; }
    bool getButtonUp(std::string_view name) const { return state(buttons_, name).up; }
    // -1..1; 0 for an axis nothing has set. Keys and gamepads (setAxis) and on-screen sticks
    // (setStickAxis) feed an axis side by side: it reads whichever of the two is pushed further.
    float getAxis(std::string_view name) const;

    bool getVirtualButtonDown(std::string_view name) const { return state(virtual_, name).down; }
    bool getVirtualButton(std::string_view name) const { return state(virtual_, name).held; }
    bool getVirtualButtonUp(std::string_view name) const { return state(virtual_, name).up; }

    // The primary pointer: the mouse, or the first finger down while no other was.
    bool pointerDown() const { return pointer_.down; }
    bool pointerHeld() const { return pointer_.held; }
    bool pointerUp() const { return pointer_.up; }
    // Screen pixels, top-left origin; the last position seen.
    Vec2 pointerPosition() const { return pointerPosition_; }
    // Whether the current (or last) primary press landed on a UI element.
    bool pointerOverUi() const { return pointerOverUi_; }
    // The primary pointer went down this frame on no UI element: a press for world ray casts.
    bool worldPressDown() const { return pointer_.down && !pointerOverUi_; }

    // ---- feeding (the window, the UI router, scripts) ----
    // Held state of a button, as a key or gamepad reports it.
    void setButton(const std::string& name, bool held) { setHeld(buttons_[name], held); }
    // Goes down this frame and up the next, unless something holds it (setButton) meanwhile.
    void pressButton(const std::string& name) { tap(buttons_[name]); }
    // Clamped to -1..1 and held until changed; NaN reads as 0.
    void setAxis(const std::string& name, float value);
    // One on-screen stick's share of an axis; clamped like setAxis and held until changed. Several
    // sticks may feed one axis: it reads the one pushed furthest (the first to be pushed, on a
    // tie), so letting go of one leaves the others' shares in place.
    void setStickAxis(const std::string& name, const void* stick, float value);
    void setVirtualButton(const std::string& name, bool held) { setHeld(virtual_[name], held); }
    void pressVirtual(const std::string& name) { tap(virtual_[name]); }

    void setPointerPressed(Vec2 position, bool overUi);
    void setPointerMoved(Vec2 position) { pointerPosition_ = position; }
    void setPointerReleased(Vec2 position);

    // ---- binding (a settings screen asks, the window answers) ----
    // Asks for the next key (or gamepad button) pressed: the window reports its name instead of
    // acting on it. Asking again replaces the question.
    void captureNext(Device device) { capture_ = Capture{device, std::nullopt}; }
    void cancelCapture() { capture_.reset(); }
    // The device asked for, while no answer has come.
    std::optional<Device> capturing() const {
        return capture_ && !capture_->answer ? std::optional<Device>(capture_->device)
                                             : std::nullopt;
    }
    // The window: the name of what was pressed. Something of the other device cancels.
    void answerCapture(Device device, const std::string& name);
    // The answer, once: its name, or "" for a cancelled question; nothing while none came.
    std::optional<std::string> takeCaptured();

    void onFrameEnd() override;

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool releaseAtFrameEnd = false; // pressed by a tap: goes up after one frame
    };
    using ButtonMap = std::map<std::string, ButtonState, std::less<>>;

    static const ButtonState& state(const ButtonMap& map, std::string_view name);
    static void setHeld(ButtonState& s, bool held);
    static void tap(ButtonState& s);
    static void endFrame(ButtonState& s);

    ButtonMap buttons_;
    ButtonMap virtual_;
    std::map<std::string, float, std::less<>> axes_;
    struct StickShare {
        const void* stick;
        float value;
    };
    // Per axis, the sticks pushed off centre, in the order they were pushed.
    std::map<std::string, std::vector<StickShare>, std::less<>> stickAxes_;
    ButtonState pointer_;
    Vec2 pointerPosition_;
    bool pointerOverUi_ = false;
    struct Capture {
        Device device;
        std::optional<std::string> answer;
    };
    std::optional<Capture> capture_;
};

} // namespace rc
