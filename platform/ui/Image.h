#pragma once
// A UI image: a sprite tinted by a colour, optionally drawn only in part (a fill). Disabling
// the image hides it and stops it catching pointers.
//
// Fills: Horizontal shows the left fillAmount of the rect; Radial360 shows a pie of
// fillAmount x 360 degrees, starting at the top and running clockwise. fillAmount is always
// read in 0..1, whatever was stored.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Color.h"
#include "platform/ui/RectLayout.h"

#include <array>

namespace rc {

class Registry;

enum class FillMethod { None, Horizontal, Radial360 };

template <> struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> names{"None", "Horizontal", "Radial360"};
};

class Image : public Behaviour {
public:
    SpriteName sprite;
    Color color;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;

    float fillAmount() const { return clampFill(fillAmount_); }
    void setFillAmount(float amount) { fillAmount_ = clampFill(amount); }
    // What a Horizontal fill shows of rect; the whole rect for the other methods.
    Rect filledRect(const Rect& rect) const;
    // Degrees of a Radial360 fill, clockwise from the top.
    float fillDegrees() const { return fillAmount() * 360.0f; }

private:
    // 0..1, and NaN (a 0/0 ratio from game code) as 0.
    static float clampFill(float v) { return v >= 0 ? (v > 1 ? 1 : v) : 0; }
    friend void registerUiComponents(Registry&);
    float fillAmount_ = 1;
};

} // namespace rc
