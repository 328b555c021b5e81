#pragma once
// The continue button of a story canvas that only closes the canvas.

#include "platform/core/World.h"

class story_can_enem_contr : public rc::Behaviour {
public:
    rc::ObjectRef story_canvas;

    void story_continue();
};
