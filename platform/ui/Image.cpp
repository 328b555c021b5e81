/*
 * Cuts a Horizontal fill from the right: width 200 at 0.25 leaves 50.
 */
#include "platform/ui/Image.h"

namespace rc {

Rect Image::filledRect(const Rect& rect) const {
    if (fillMethod != FillMethod::Horizontal) {
        return rect;
    }
    return {rect.x, rect.y, rect.width * fillAmount(), rect.height};
}

} // namespace rc
