#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle. Units are canvas units
// (the 1280 x 720 reference screen, see Canvas.h), origin top-left, +y down.
//
//   anchor box  = parent rect from anchorMin to anchorMax (fractions of the parent, 0..1)
//   size        = anchor box size + size   (so with anchorMin == anchorMax, size is the size;
//                 with stretched anchors it is what is added to the stretch)
//   pivot point = anchor box origin + anchor box size x pivot + offset
//   rect        = size placed so that its own pivot fraction sits on the pivot point
//
// The object's transform local scale (x, y) then scales the rect, and everything under it,
// about the pivot point: a health bar sets its x scale to the remaining fraction. A UI object
// without a RectLayout fills its parent's rect. In files, 2D values are {"x": .., "y": ..}.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/Vec2.h"

namespace rc {

template <> struct RecordFields<Vec2> {
    static void describe(RecordBuilder<Vec2>& b) { b.field("x", &Vec2::x).field("y", &Vec2::y); }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a press on a button's border reaches it.
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{0, 0};

    // This rect in the frame of a parent whose rect is parentRect.
    Rect layout(const Rect& parentRect) const;
    // The point about which scale applies, for a rect that layout() returned.
    Vec2 pivotPoint(const Rect& rect) const {
        return rect.min() + scale(pivot, {rect.width, rect.height});
    }
};

// Maps canvas units (before any scale below that point) to screen pixels.
struct UiMap {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};

    Vec2 apply(Vec2 p) const { return origin + rc::scale(scale, p); }
    // A rect through the map; negative scales give a rect with positive extents.
    Rect apply(const Rect& r) const;
    // This map after a scale by s about the point `about` (in this map's input units).
    UiMap scaledAbout(Vec2 about, Vec2 s) const;
};

} // namespace rc
