/*
 * Takes SDL events one at a time in handle and remembers what is held between them; update then
 * reads that state once a frame and sends it on as axes, joystick deflections and trigger presses.
 * Keys and gamepad buttons meet in keyAction, which feeds the input system or clicks a button on
 * screen. Fire can have several sources at once, so they share one set of bits. Before a rebind
 * and on lost focus, releaseAll lets go of the held actions.
 */
#include "render/InputRouter.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"
#include "render/AdPainter.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace rc {

namespace {

// One bit per source, so that setFireSource can tell whether another source still holds Fire1 when
// one lets go.
enum FireSource : std::uint32_t { kMouse = 1, kKeys = 2, kPadButton = 4, kPadTrigger = 8 };

// The triggers are axes to SDL; bound and captured, they are buttons by these names.
constexpr const char* kTriggers[2] = {"lefttrigger", "righttrigger"};

SDL_GameController* pad(void* p) {
    return static_cast<SDL_GameController*>(p);
}

// Cuts a vector longer than 1 and leaves shorter ones alone, so a half-tilted stick stays half:
// (1, 1) becomes about (0.71, 0.71), and zero never reaches the division.
Vec2 clampLength(Vec2 v) {
    float m = v.magnitude();
    return m > 1 ? v / m : v;
}

} // namespace

InputRouter::InputRouter(World& world, AdPainter& ads, const Bindings& bindings)
    : world_(world), ads_(ads) {
    setBindings(bindings);
}

void InputRouter::setBindings(const Bindings& bindings) {
    // After the maps change, a held key's release may find another action or none, so it is let go
    // first. On construction nothing is held and this changes nothing.
    releaseAll();
    keyActions_.clear();
    padActions_.clear();
    unknownNames_.clear();
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        for (const std::string& name : bindings.keys[i]) {
            SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
            if (k == SDLK_UNKNOWN) {
                unknownNames_.push_back("key '" + name + "'");
            } else {
                // A key has one action: if two name it, the later in Action order wins. A gamepad
                // button keeps a list instead, in that same order.
                keyActions_[k] = action;
            }
        }
        for (const std::string& name : bindings.buttons[i]) {
            if (SDL_GameControllerGetButtonFromString(name.c_str()) ==
                    SDL_CONTROLLER_BUTTON_INVALID &&
                name != kTriggers[0] && name != kTriggers[1]) {
                unknownNames_.push_back("gamepad button '" + name + "'");
            } else {
                padActions_[name].push_back(action);
            }
        }
    }
}

InputRouter::~InputRouter() {
    for (void* p : pads_) {
        SDL_GameControllerClose(pad(p));
    }
}

// Walks the scene depth first, parents before children, once per handler, so the order of the
// handlers counts before the order in the scene. The first match ends the search, and the UI's
// answer to that click is the result.
bool InputRouter::clickHandler(World& world, const std::vector<std::string>& handlers) {
    UISystem* ui = world.system<UISystem>();
    if (!ui || handlers.empty()) {
        return false;
    }
    for (const std::string& h : handlers) {
        // Pushed in reverse, as the children are below, so that the stack pops them in scene
        // order.
        std::vector<GameObject*> stack(world.roots().rbegin(), world.roots().rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) {
                continue;
            }
            if (const Button* b = o->getComponent<Button>(); b && b->canClick()) {
                for (const ButtonBinding& binding : b->onClick) {
                    if (binding.handler == h) {
                        return ui->clickObject(*o);
                    }
                }
            }
            const auto& children = o->transform().children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(&(*it)->gameObject());
            }
        }
    }
    return false;
}

void InputRouter::setFireSource(int source, bool on) {
    auto bit = static_cast<std::uint32_t>(source);
    std::uint32_t before = fireSources_;
    fireSources_ = on ? (fireSources_ | bit) : (fireSources_ & ~bit);
    // Fire1 changes when the first source comes or the last one goes. With mouse (1) and pad
    // button (4) down the bits are 5; letting go of the mouse leaves 4, and Fire1 stays down.
    if ((before != 0) != (fireSources_ != 0)) {
        if (auto* input = world_.system<InputSystem>()) {
            input->setButton("Fire1", fireSources_ != 0);
        }
    }
}

bool InputRouter::held(Action a) const {
    return held_.count(a) != 0;
}

// Whether the action had something to do: a held button always, a click when a button of its
// is on screen.
bool InputRouter::keyAction(Action a, bool down, int source) {
    // Recorded for every action, since update reads the move and turn actions from held_.
    if (down) {
        held_.insert(a);
    } else {
        held_.erase(a);
    }
    InputSystem* input = world_.system<InputSystem>();
    switch (a) {
    case Action::Jump:
        if (input) {
            input->setButton("Jump", down);
        }
        return true;
    case Action::Fire:
        setFireSource(source, down);
        return true;
    default:
        // These act on the press alone; false lets padButton try the button's next action.
        return down && clickHandler(world_, Bindings::handlers(a));
    }
}

bool InputRouter::answersCapture(Device device, const std::string& name) {
    InputSystem* input = world_.system<InputSystem>();
    if (!input || !input->capturing()) {
        return false;
    }
    input->answerCapture(device, name);
    return true;
}

void InputRouter::padButton(const std::string& name, bool down, int source) {
    if (down && answersCapture(Device::Gamepad, name)) {
        return;
    }
    // Stops a second press of a held name and the release of one not held. A press that answered a
    // capture was never entered in padHeld_, so its release ends here too.
    if (down ? !padHeld_.insert(name).second : padHeld_.erase(name) == 0) {
        return;
    }
    const auto it = padActions_.find(name);
    if (it == padActions_.end()) {
        return;
    }
    // A release goes through the whole list, because which action the press reached is not
    // recorded.
    for (Action a : it->second) {
        // One button may toggle back from either vehicle: the first action that acts is it.
        if (keyAction(a, down, source) && down) {
            return;
        }
    }
}

void InputRouter::releaseAll() {
    // Loops over a copy, because keyAction erases from held_.
    for (Action a : std::vector<Action>(held_.begin(), held_.end())) {
        keyAction(a, false, kKeys);
    }
    padHeld_.clear();
    mouseRight_ = false;
    setFireSource(kMouse | kKeys | kPadButton | kPadTrigger, false);
}

WindowCommand InputRouter::handle(const SDL_Event& e) {
    UISystem* ui = world_.system<UISystem>();
    Services* services = world_.system<Services>();
    auto takenByAd = [&](Vec2 at) { return services && ads_.pointerDown(*services, at); };
    switch (e.type) {
    case SDL_QUIT:
        return WindowCommand::Quit;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat of a held key would otherwise click or toggle again and again.
        if (e.key.repeat) {
            break;
        }
        // SDL_GetKeyName gives the form that SDL_GetKeyFromName reads in setBindings, so the
        // answer can serve as a binding.
        if (e.type == SDL_KEYDOWN &&
            answersCapture(Device::Keyboard, SDL_GetKeyName(e.key.keysym.sym))) {
            break;
        }
        auto it = keyActions_.find(e.key.keysym.sym);
        if (it == keyActions_.end()) {
            break;
        }
        bool down = e.type == SDL_KEYDOWN;
        if (it->second == Action::Fullscreen) {
            return down ? WindowCommand::ToggleFullscreen : WindowCommand::None;
        }
        if (it->second == Action::Screenshot) {
            return down ? WindowCommand::Screenshot : WindowCommand::None;
        }
        keyAction(it->second, down, kKeys);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) {
            break; // touches come as finger events
        }
        Vec2 at = scale(Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                        pixelScale_);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_RIGHT) {
            mouseRight_ = down;
            break;
        }
        if (e.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        if (down) {
            mouseLeft_ = true;
            // The ad is asked first, then the UI, and a press that both refuse is Fire1. An ad's
            // press is remembered under finger 0, which keeps its moves and its release from the
            // UI as well.
            if (takenByAd(at)) {
                adFingers_.insert(0);
            } else if (ui && !ui->pointerDown(0, at)) {
                setFireSource(kMouse, true);
            }
        } else {
            mouseLeft_ = false;
            // Cleared wherever the pointer is now, so fire begun on the scene also ends when the
            // button comes up over a UI element.
            setFireSource(kMouse, false);
            if (!adFingers_.erase(0) && ui) {
                ui->pointerUp(0, at);
            }
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        Vec2 at = scale(Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                        pixelScale_);
        if (mouseLeft_ && ui && !adFingers_.count(0)) {
            ui->pointerMove(0, at);
        }
        if (auto* input = world_.system<InputSystem>()) {
            input->setPointerMoved(at);
        }
        if (mouseRight_) {
            // Summed, because several motion events can arrive in one frame; update uses up the
            // total. SDL's y grows downwards, hence the minus.
            mouseTurn_ = mouseTurn_ + Vec2{static_cast<float>(e.motion.xrel),
                                           -static_cast<float>(e.motion.yrel)};
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Vec2 at{e.tfinger.x * screen_.x, e.tfinger.y * screen_.y};
        // The touch device goes above the low 32 bits, so the same small finger number on two
        // devices makes two keys.
        auto key = static_cast<std::int64_t>(e.tfinger.fingerId) ^
                   (static_cast<std::int64_t>(e.tfinger.touchId) << 32);
        if (e.type == SDL_FINGERDOWN) {
            // Counts up from 1 without reuse, leaving 0 to the mouse.
            int id = nextFinger_++;
            fingers_[key] = id;
            if (takenByAd(at)) {
                adFingers_.insert(id);
            } else if (ui) {
                ui->pointerDown(id, at);
            }
            break;
        }
        auto it = fingers_.find(key);
        if (it == fingers_.end()) {
            break;
        }
        int id = it->second;
        bool ad = adFingers_.count(id) != 0;
        if (e.type == SDL_FINGERMOTION) {
            if (!ad && ui) {
                ui->pointerMove(id, at);
            }
        } else {
            if (!ad && ui) {
                ui->pointerUp(id, at);
            }
            adFingers_.erase(id);
            fingers_.erase(it);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_.push_back(c);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // The event's which is a device index when a pad is added but an instance id when it is
        // removed, so the pad is found through its joystick. The break is needed: erase has
        // invalidated the iterator.
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            SDL_Joystick* j = SDL_GameControllerGetJoystick(pad(*it));
            if (SDL_JoystickInstanceID(j) == e.cdevice.which) {
                SDL_GameControllerClose(pad(*it));
                pads_.erase(it);
                break;
            }
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
            padButton(name, e.type == SDL_CONTROLLERBUTTONDOWN, kPadButton);
        }
        break;
    default:
        break;
    }
    return WindowCommand::None;
}

// Takes the pad pushed furthest rather than a sum, so an idle pad does not affect the one in use.
Vec2 InputRouter::padStick(int axisX, int axisY) const {
    Vec2 best;
    for (void* p : pads_) {
        auto read = [&](int axis) {
            float v = static_cast<float>(SDL_GameControllerGetAxis(
                          pad(p), static_cast<SDL_GameControllerAxis>(axis))) /
                      32767.0f;
            // Below a fifth of full travel an axis reads 0, so a stick resting off centre does not
            // drift: raw 3277 is about 0.1 and gives 0. The clamp catches -32768, which lands just
            // below -1.
            return std::fabs(v) < 0.2f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        };
        Vec2 v{read(axisX), -read(axisY)}; // SDL's y grows downwards
        if (v.sqrMagnitude() > best.sqrMagnitude()) {
            best = v;
        }
    }
    return best;
}

void InputRouter::driveStick(const char* tag, Vec2 value, bool& drove) {
    GameObject* o = world_.findWithTag(tag);
    Joystick* j = o ? o->getComponent<Joystick>() : nullptr;
    bool active = value.sqrMagnitude() > 0;
    // Sets the joystick while there is input and once more when it ends, which puts the stick back
    // to centre; after that it is left alone. A finger's drag wins over keys and pads.
    if (j && !j->isDragged() && (active || drove)) {
        j->setDeflection(value.x, value.y);
    }
    drove = active;
}

void InputRouter::update() {
    auto axis = [&](Action neg, Action pos) {
        return (held(pos) ? 1.0f : 0.0f) - (held(neg) ? 1.0f : 0.0f);
    };
    // The standard axes read each direction on its own, as keys do; the on-screen stick is a
    // circle, so a diagonal is cut to length 1 there.
    Vec2 axes =
        Vec2{axis(Action::MoveLeft, Action::MoveRight), axis(Action::MoveDown, Action::MoveUp)} +
        padStick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
    // Keys and stick add up: a held key with the stick at 0.5 gives 1.5, cut to 1.
    axes = {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
    Vec2 move = clampLength(axes);
    // The mouse turns by how far it moved since the last frame.
    Vec2 mouse{std::clamp(mouseTurn_.x / 12.0f, -1.0f, 1.0f),
               std::clamp(mouseTurn_.y / 12.0f, -1.0f, 1.0f)};
    // Emptied each frame, or the turn would go on after the mouse stops.
    mouseTurn_ = {};
    Vec2 turn = clampLength(
        Vec2{axis(Action::TurnLeft, Action::TurnRight), axis(Action::TurnDown, Action::TurnUp)} +
        padStick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY) + mouse);
    if (auto* input = world_.system<InputSystem>()) {
        input->setAxis("Horizontal", axes.x);
        input->setAxis("Vertical", axes.y);
    }
    driveStick("JoyStick1", move, droveMove_);
    driveStick("JoyStick2", turn, droveTurn_);
    // A trigger pulled past half way is its button down.
    const SDL_GameControllerAxis triggers[2] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                                                SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    for (int t = 0; t < 2; ++t) {
        bool pulled = false;
        for (void* p : pads_) {
            pulled = pulled || SDL_GameControllerGetAxis(pad(p), triggers[t]) > 16000;
        }
        // Passes on changes, not the state. A trigger held through releaseAll still counts as down
        // here, so it has to be let go and pulled again to act.
        if (pulled != triggerDown_[t]) {
            triggerDown_[t] = pulled;
            padButton(kTriggers[t], pulled, kPadTrigger);
        }
    }
}

void InputRouter::focusLost() {
    releaseAll();
    clickHandler(world_, Bindings::handlers(Action::Pause));
}

} // namespace rc
