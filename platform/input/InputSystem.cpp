/*
 * Turns fed input into per-frame button edges and axis values. Named buttons, virtual buttons and
 * the pointer share one small state machine: setHeld and tap raise the edges, and endFrame clears
 * them once the frame has seen them.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace rc {

const InputSystem::ButtonState& InputSystem::state(const ButtonMap& map, std::string_view name) {
    static const ButtonState released;
    auto it = map.find(name);
    return it == map.end() ? released : it->second;
}

// Only a change raises an edge, so repeated reports of a held key do nothing. A press and release
// fed between the same two frames leave both down and up set with held false, so a quick press
// isn't lost.
void InputSystem::setHeld(ButtonState& s, bool held) {
    // A real report takes over from a tap: a key held after a tap stays down past the frame end.
    s.releaseAtFrameEnd = false;
    if (held && !s.held) {
        s.down = true;
    } else if (!held && s.held) {
        s.up = true;
    }
    s.held = held;
}

void InputSystem::tap(ButtonState& s) {
    if (s.held) {
        return; // already down: it cannot go down again
    }
    s.held = true;
    s.down = true;
    s.releaseAtFrameEnd = true;
}

void InputSystem::endFrame(ButtonState& s) {
    s.down = false;
    s.up = false;
    if (s.releaseAtFrameEnd) {
        // Cleared so that the release happens once; the next call then clears up.
        s.releaseAtFrameEnd = false;
        s.held = false;
        s.up = true; // seen by the next frame
    }
}

namespace {
float clampAxis(float value) {
    // NaN is tested first because std::clamp would pass it through.
    return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}
float lookUp(const std::map<std::string, float, std::less<>>& axes, std::string_view name) {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}
} // namespace

float InputSystem::getAxis(std::string_view name) const {
    float stick = 0;
    if (auto it = stickAxes_.find(name); it != stickAxes_.end()) {
        for (const StickShare& share : it->second) {
            if (std::fabs(share.value) > std::fabs(stick)) {
                stick = share.value;
            }
        }
    }
    const float device = lookUp(axes_, name);
    // The sign survives: a stick at -0.8 beats a key at 0.5 and reads -0.8. On a tie the device
    // value is used.
    return std::fabs(stick) > std::fabs(device) ? stick : device;
}

void InputSystem::setAxis(const std::string& name, float value) {
    axes_[name] = clampAxis(value);
}

void InputSystem::setStickAxis(const std::string& name, const void* stick, float value) {
    std::vector<StickShare>& shares = stickAxes_[name];
    auto it = std::find_if(shares.begin(), shares.end(),
                           [stick](const StickShare& s) { return s.stick == stick; });
    value = clampAxis(value);
    // A centred stick gives up its place, so when pushed again it joins at the end and loses ties
    // to those already pushed. The pointer serves only as an identity and is never followed.
    if (value == 0) {
        if (it != shares.end()) {
            shares.erase(it);
        }
    } else if (it != shares.end()) {
        it->value = value;
    } else {
        shares.push_back({stick, value});
    }
}

void InputSystem::setPointerPressed(Vec2 position, bool overUi) {
    pointerPosition_ = position;
    pointerOverUi_ = overUi;
    setHeld(pointer_, true);
}

void InputSystem::setPointerReleased(Vec2 position) {
    pointerPosition_ = position;
    setHeld(pointer_, false);
}

void InputSystem::onFrameEnd() {
    for (auto& [name, s] : buttons_) {
        endFrame(s);
    }
    for (auto& [name, s] : virtual_) {
        endFrame(s);
    }
    endFrame(pointer_);
}

void InputSystem::answerCapture(Device device, const std::string& name) {
    if (capturing()) {
        // The empty answer marks a cancelled question. It still counts as an answer, so
        // capturing() stops at once while the result waits for takeCaptured.
        capture_->answer = device == capture_->device ? name : std::string();
    }
}

std::optional<std::string> InputSystem::takeCaptured() {
    if (!capture_ || !capture_->answer) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(capture_->answer);
    capture_.reset();
    return answer;
}

} // namespace rc
