#pragma once
// Staged reveal of a result canvas: the result at 2.3 s, then the score and the three
// buttons 1.5 s apart (the last at 8.3 s). Nothing is hidden again.

#include "platform/core/World.h"

class canvas_setting : public rc::Behaviour {
public:
    rc::ObjectRef Result, score, B1, B2, B3;

    void onStart() override;
    rc::Routine LetsGo();
};
