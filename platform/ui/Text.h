#pragma once
// A UI text: what the HUD, the menus and the popups show.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Color.h"

#include <array>
#include <string>

namespace rc {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// The text font for what is read; the display font for titles, banners and button labels.
enum class FontFace { Body, Display };

template <> struct EnumNames<FontFace> {
    static constexpr std::array<const char*, 2> names{"Body", "Display"};
};

class Text : public Behaviour {
public:
    std::string text;
    int fontSize = 14; // canvas units
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::UpperLeft;
    FontFace font = FontFace::Body;
    // Texts let presses through unless asked: a label on a button must not hide it.
    bool raycastTarget = false;
};

} // namespace rc
