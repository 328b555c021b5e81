#pragma once
// A world with input, the UI router and one canvas, and helpers to place UI objects by their
// top-left corner and size in canvas units.

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualButton.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rc::test {

// A button target: counts its handler calls.
class ClickCounter : public Behaviour {
public:
    std::vector<std::string> calls;
    void hit() { calls.push_back(name()); }
    void hitWith(int v) { calls.push_back(name() + ":" + std::to_string(v)); }
    void note(std::string text) { calls.push_back(std::move(text)); }
};

struct UiFixture {
    World world;
    InputSystem& input = world.addSystem<InputSystem>();
    UISystem& ui = world.addSystem<UISystem>(world);
    GameObject& canvasObject = world.createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    GameObject& counterObject = world.createObject("counter");
    ClickCounter* counter = nullptr;

    UiFixture() {
        registerUiComponents(world.registry());
        world.registry()
            .add<ClickCounter>("ClickCounter")
            .handler("hit", &ClickCounter::hit)
            .handler("hitWith", &ClickCounter::hitWith)
            .handler("note", &ClickCounter::note);
        // Added after registration, so the component knows its registered type.
        counter = &counterObject.addComponent<ClickCounter>();
    }

    // A UI object at (x, y) with size (w, h), anchored to its parent's top-left corner.
    GameObject& place(const std::string& name, float x, float y, float w, float h,
                      GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, &(parent ? *parent : canvasObject).transform());
        auto& r = o.addComponent<RectLayout>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.offset = {x, y};
        r.size = {w, h};
        return o;
    }
    Image& image(const std::string& name, float x, float y, float w, float h,
                 GameObject* parent = nullptr) {
        return place(name, x, y, w, h, parent).addComponent<Image>();
    }
    // An image with a button whose one binding notes the button's name on counter.
    Button& button(const std::string& name, float x, float y, float w, float h,
                   GameObject* parent = nullptr) {
        GameObject& o = image(name, x, y, w, h, parent).gameObject();
        auto& b = o.addComponent<Button>();
        b.onClick.push_back(binding("note", name));
        return b;
    }
    ButtonBinding binding(const std::string& handler, HandlerArg arg = {}) {
        return ButtonBinding{ObjectRef(counterObject), "ClickCounter", handler, std::move(arg)};
    }
    // A press and release at one point, as one finger.
    bool press(Vec2 at, int finger = 0) {
        bool caught = ui.pointerDown(finger, at);
        ui.pointerUp(finger, at);
        return caught;
    }
};

} // namespace rc::test
