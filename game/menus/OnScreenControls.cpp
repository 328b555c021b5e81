/*
 * Scales and fades a group of controls from the player's settings. onStart records the original
 * scales and alphas, and apply derives the current values from them. The settings revision is
 * compared on each frame and on enable, so the work is repeated only after a change.
 */
#include "game/menus/OnScreenControls.h"

#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Settings.h"

void OnScreenControls::onStart() {
    for (rc::Transform* child : transform().children()) {
        scales_.emplace_back(&child->gameObject(), child->localScale());
    }
    for (rc::Image* image : gameObject().getComponentsInChildren<rc::Image>(true)) {
        // The object's own image is left out; only those below it fade.
        if (&image->gameObject() != &gameObject()) {
            alphas_.emplace_back(image, image->color.a);
        }
    }
    // Called directly, since an earlier onEnable may have recorded the current revision while the
    // lists were still empty.
    apply();
}

void OnScreenControls::onEnable() {
    applyIfChanged();
}

void OnScreenControls::onFrame() {
    applyIfChanged();
}

void OnScreenControls::applyIfChanged() {
    if (const auto* settings = world().system<rc::Settings>();
        settings && settings->revision() != appliedRevision_) {
        apply();
    }
}

// Multiplying the recorded originals keeps changes from piling up: a scale of 1 set to 1.5 and
// then 1.2 ends at 1.2, not 1.8.
void OnScreenControls::apply() {
    const auto* settings = world().system<rc::Settings>();
    if (!settings) {
        return;
    }
    appliedRevision_ = settings->revision();
    const auto size = static_cast<float>(rc::readNumber(*settings, rc::kControlsSize));
    const auto opacity = static_cast<float>(rc::readNumber(*settings, rc::kControlsOpacity));
    for (const auto& [child, scale] : scales_) {
        if (child) {
            child->transform().setLocalScale({scale.x * size, scale.y * size, scale.z});
        }
    }
    for (const auto& [image, alpha] : alphas_) {
        if (image) {
            image->color.a = alpha * opacity;
        }
    }
}
