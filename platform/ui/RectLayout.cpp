/*
 * Places a UI rect inside its parent's and carries rects through nested scales.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>

namespace rc {

// With the default anchors, pivot and size in a 1280 x 720 parent, the pivot point is (640, 360)
// and the rect starts at (590, 310).
Rect RectLayout::layout(const Rect& parent) const {
    Vec2 boxMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 boxSize{(anchorMax.x - anchorMin.x) * parent.width,
                 (anchorMax.y - anchorMin.y) * parent.height};
    Vec2 extent = boxSize + size;
    Vec2 pivotAt = boxMin + scale(boxSize, pivot) + offset;
    Vec2 origin = pivotAt - scale(extent, pivot);
    return {origin.x, origin.y, extent.x, extent.y};
}

Rect UiMap::apply(const Rect& r) const {
    Vec2 a = apply(r.min());
    Vec2 b = apply(r.max());
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiMap UiMap::scaledAbout(Vec2 about, Vec2 s) const {
    // p -> origin + scale * (about + s * (p - about))
    Vec2 shift = about - rc::scale(s, about);
    // The point itself stays put: about 100 with s 0.5 gives shift 50, and 50 + 0.5 * 100 is 100
    // again.
    return {origin + rc::scale(scale, shift), rc::scale(scale, s)};
}

} // namespace rc
