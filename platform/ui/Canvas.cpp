/*
 * Computes the canvas scale and keeps the UISystem's canvas list in step with enabling and
 * disabling. A canvas enabled before that system exists is skipped here and picked up by the
 * system's constructor.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace rc {

float Canvas::scaleFactor(Vec2 screen) const {
    float w = referenceWidth > 0 ? referenceWidth : 1280.0f;
    float h = referenceHeight > 0 ? referenceHeight : 720.0f;
    float f = std::min(screen.x / w, screen.y / h);
    return f > 0 ? f : 1.0f; // a zero-sized window lays out as the reference screen
}

void Canvas::onEnable() {
    if (auto* ui = world().system<UISystem>()) {
        ui->addCanvas(*this);
    }
}

void Canvas::onDisable() {
    if (auto* ui = world().system<UISystem>()) {
        ui->removeCanvas(*this);
    }
}

} // namespace rc
