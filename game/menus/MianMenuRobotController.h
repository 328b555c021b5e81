#pragma once
// The title menu's robot display: the first robot 7 s after the menu opens, then each robot
// for 8 s in turn, round and round.

#include "platform/core/World.h"

#include <vector>

class MianMenuRobotController : public rc::Behaviour {
public:
    int playerIndex = 0;
    std::vector<rc::ObjectRef> _player = std::vector<rc::ObjectRef>(1);
    float timeToChangeRobot = 0;

    static constexpr double kFirstDelay = 7;
    static constexpr float kShowTime = 8;

    void onStart() override;
    void onFrame() override;

    // Reached by a delayed call by name.
    void FirstPlayerActive();
    void NextRobotActive();

private:
    void show(int index, bool shown);
    bool isTimeStart = false;
};
