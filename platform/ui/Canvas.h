#pragma once
// The root of a screen UI. Its objects are laid out for a reference screen (1280 x 720 unless
// configured) and scaled to the real screen by one factor:
//
//   scale factor = min(screen width / reference width, screen height / reference height)
//
// so the reference screen always fits whole, and the canvas is then screen / factor canvas
// units: on 2560 x 1440 the factor is 2 and the canvas 1280 x 720; on 1280 x 1024 the factor
// is 1 and the canvas 1280 x 1024 (the extra height goes to whatever is anchored to it).
//
// Canvases draw and take pointers in sortOrder, then in creation order; later on top. A
// canvas inside another canvas is an ordinary UI object of the outer one. A disabled canvas
// draws nothing and catches no pointer.

#include "platform/core/Component.h"
#include "platform/input/Vec2.h"

namespace rc {

class Canvas : public Behaviour {
public:
    float referenceWidth = 1280;
    float referenceHeight = 720;
    int sortOrder = 0;

    float scaleFactor(Vec2 screenSize) const;
    // The canvas's own extent in canvas units on this screen.
    Vec2 canvasSize(Vec2 screenSize) const { return screenSize / scaleFactor(screenSize); }

    void onEnable() override;
    void onDisable() override;
};

} // namespace rc
