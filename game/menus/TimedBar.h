#pragma once
// The game's loading bars are timers, not progress meters: the fill grows at a fixed rate per
// second of game time and the bar is done when the fill reaches 1, however the real load goes.
// The fill is kept here (the image clamps what it shows to 0..1) so a bar without an image
// still runs out.

#include "platform/core/Handle.h"
#include "platform/ui/Image.h"

namespace menus {

class TimedBar {
public:
    void reset(const rc::Ref<rc::Image>& image) { set(image, 0); }
    // Adds rate x dt and shows it; true once the fill is 1 or more.
    bool advance(const rc::Ref<rc::Image>& image, float rate, float dt) {
        set(image, fill_ + rate * dt);
        return fill_ >= 1.0f;
    }
    float fill() const { return fill_; }

private:
    void set(const rc::Ref<rc::Image>& image, float fill) {
        fill_ = fill;
        if (image) {
            image->setFillAmount(fill);
        }
    }
    float fill_ = 0;
};

} // namespace menus
