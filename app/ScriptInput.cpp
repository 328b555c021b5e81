/*
 * Carries out script actions on the world's input and UI systems, and reads the text an object
 * shows. The actions return "" when the request was passed on, or a message saying why it could
 * not be. Systems and components are looked up anew on each call, so no pointer to them is kept
 * between calls.
 */
#include "app/ScriptInput.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualButton.h"

namespace rc {

// path serves only the message; the caller has already found the object.
std::string PlatformScriptInput::click(const std::string& path, GameObject& object) {
    auto* ui = world_.system<UISystem>();
    if (!ui) {
        return "no UI system";
    }
    if (!object.getComponent<Button>() && !object.getComponent<VirtualButton>()) {
        return path + " has no button";
    }
    // A button that is inactive or not interactable ignores the finger; that is not an error
    // of the script (expectations after it tell whether anything happened).
    ui->clickObject(object);
    return "";
}

std::string PlatformScriptInput::press(const std::string& name) {
    auto* input = world_.system<InputSystem>();
    if (!input) {
        return "no input system";
    }
    // Virtual buttons ("Teleport") and standard buttons ("Fire1") have separate names.
    input->pressVirtual(name);
    // Both are called whichever kind name is, and a name that matches neither is not reported
    // here.
    input->pressButton(name);
    return "";
}

std::string PlatformScriptInput::stick(const std::string& tag, float x, float y) {
    GameObject* o = world_.findWithTag(tag);
    // A missing tag and a tagged object without a Joystick end in the same message.
    Joystick* stick = o ? o->getComponent<Joystick>() : nullptr;
    if (!stick) {
        return "no active joystick tagged " + tag;
    }
    stick->setDeflection(x, y);
    return "";
}

std::string PlatformScriptInput::axis(const std::string& name, float value) {
    auto* input = world_.system<InputSystem>();
    if (!input) {
        return "no input system";
    }
    input->setAxis(name, value);
    return "";
}

std::string PlatformScriptInput::tap(float x, float y) {
    auto* ui = world_.system<UISystem>();
    if (!ui) {
        return "no UI system";
    }
    // Scripts give reference-screen coordinates, while tap takes screen ones, so the point is
    // converted first.
    ui->tap(ui->referenceToScreen({x, y}));
    return "";
}

// Text wins over TextMesh if an object has both. nullopt means the object has neither, which
// differs from an empty text.
std::optional<std::string> PlatformScriptInput::text(GameObject& object) {
    if (auto* t = object.getComponent<Text>()) {
        return t->text;
    }
    if (auto* t = object.getComponent<TextMesh>()) {
        return t->text;
    }
    return std::nullopt;
}

} // namespace rc
