#pragma once
// The on-screen controls as the player sized and faded them in the settings screen: each child
// of this object (a joystick, a button, a row of buttons) is scaled about its own pivot by
// "controls.size", so it stays where it was, and every picture under it is drawn at
// "controls.opacity" of its own opacity. Applied on start and whenever the settings change (by
// the time the controls show again, when they were hidden meanwhile).

#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <utility>
#include <vector>

class OnScreenControls : public rc::Behaviour {
public:
    void onStart() override;
    void onEnable() override;
    void onFrame() override;

private:
    void applyIfChanged();
    void apply();

    // What each was made with.
    std::vector<std::pair<rc::ObjectRef, rc::Vec3>> scales_;
    std::vector<std::pair<rc::Ref<rc::Image>, float>> alphas_;
    std::uint64_t appliedRevision_ = 0;
};
