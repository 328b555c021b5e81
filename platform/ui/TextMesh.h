#pragma once
// A text drawn in the 3D world on its scene object (damage popups): facing the object's
// forward, characterSize world units per font unit.

#include "platform/core/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

#include <string>

namespace rc {

class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 1;
    int fontSize = 0; // 0: the font's own size
    Color color;
    TextAlignment anchor = TextAlignment::MiddleCenter;
};

} // namespace rc
