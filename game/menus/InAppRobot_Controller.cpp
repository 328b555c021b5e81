#include "game/menus/InAppRobot_Controller.h"

void InAppRobot_Controller::onStart() {
    anim = gameObject().getComponent<rc::Animator>();
    startRoutine(PlayerPerformAction());
}

void InAppRobot_Controller::onEnable() {
    // Shown again by the showroom's paging: perform again. The first showing is left to
    // onStart, which fetches the animation controller first.
    if (started()) {
        startRoutine(PlayerPerformAction());
    }
}

void InAppRobot_Controller::playState(const char* state) {
    if (anim) {
        anim->play(state);
    }
}

rc::Routine InAppRobot_Controller::PlayerPerformAction() {
    if (_player != PlayerAnim1 && _player != PlayerAnim2) {
        co_return;
    }
    co_await rc::waitSeconds(2);
    if (robotActive_Sound) {
        robotActive_Sound->play();
    }
    if (_player == PlayerAnim2) {
        playState("Fight540RoundHouse");
        co_await rc::waitSeconds(2);
    }
    playState("Combo_02");
    co_await rc::waitSeconds(3.3);
    if (power_particel) {
        power_particel->play();
    }
}
