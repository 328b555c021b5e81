/*
 * Activates five objects in a fixed order from one routine; each wait counts from the step before,
 * so lengthening one delays all later steps.
 */
#include "game/menus/canvas_setting.h"

#include "game/menus/MenuObjects.h"

void canvas_setting::onStart() {
    startRoutine(LetsGo());
}

rc::Routine canvas_setting::LetsGo() {
    co_await rc::waitSeconds(2.3);
    menus::setActive(Result, true);
    co_await rc::waitSeconds(1.5);
    menus::setActive(score, true);
    co_await rc::waitSeconds(1.5);
    menus::setActive(B1, true);
    co_await rc::waitSeconds(1.5);
    menus::setActive(B2, true);
    co_await rc::waitSeconds(1.5);
    menus::setActive(B3, true);
}
