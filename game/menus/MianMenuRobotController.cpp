/*
 * Shows one robot at a time from a list. onStart hides them all and schedules FirstPlayerActive,
 * which opens the gate that onFrame checks, so no show time is counted during the first delay.
 */
#include "game/menus/MianMenuRobotController.h"

#include "game/menus/MenuObjects.h"

void MianMenuRobotController::onStart() {
    timeToChangeRobot = 0;
    playerIndex = 0;
    isTimeStart = false;
    menus::setAllActive(_player, false);
    // The string must stay in step with the handler name given at registration.
    invoke("FirstPlayerActive", kFirstDelay);
}

void MianMenuRobotController::show(int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(_player.size())) {
        menus::setActive(_player[index], shown);
    }
}

void MianMenuRobotController::FirstPlayerActive() {
    isTimeStart = true;
    show(playerIndex, true);
}

void MianMenuRobotController::onFrame() {
    if (!isTimeStart) {
        return;
    }
    timeToChangeRobot += world().deltaTime();
    if (timeToChangeRobot >= kShowTime) {
        timeToChangeRobot = 0;
        NextRobotActive();
    }
}

// Past the last robot, FirstPlayerActive is called directly, so the wrap has no first delay. With
// three robots the index runs 0, 1, 2, 0.
void MianMenuRobotController::NextRobotActive() {
    show(playerIndex, false);
    if (playerIndex + 1 < static_cast<int>(_player.size())) {
        ++playerIndex;
        show(playerIndex, true);
    } else {
        playerIndex = 0;
        FirstPlayerActive();
    }
}
