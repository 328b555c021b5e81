#pragma once
// A UI button: presses reach it through the UI router (UISystem) or a script's click. It
// clicks when a finger that went down on it comes up over it again, and only while it is
// interactable, enabled and active in the hierarchy, checked at the release. A click runs
// onClick in order: each binding's handler on the target object's component of the named
// type. A binding whose target or component is missing is logged and skipped.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <vector>

namespace rc {

class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;

    // Interactable, enabled and active in the hierarchy.
    bool canClick() const { return interactable && isActiveAndEnabled(); }
    // Runs onClick if canClick(); returns whether it ran.
    bool click();
    // A finger is on it (for the renderer's pressed tint).
    bool isPressed() const { return pressCount_ > 0; }

    void onDisable() override { pressCount_ = 0; }

private:
    friend class UISystem;
    int pressCount_ = 0;
};

} // namespace rc
