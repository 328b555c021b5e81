#pragma once
// A patrol on a navigation agent: in order once (halting at the last point with its spinning
// parts stopped) or between random points forever. Stop holds the agent for good.

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

#include <vector>

class Patrolligpoints : public rc::Behaviour {
public:
    std::vector<rc::ObjectRef> waypoints;
    int number = 0;
    float speed = 1;
    bool Stop = false;
    bool sequenced = false;
    int StoppingDistance = 0;

    void onStart() override;
    void onFrame() override;

private:
    void headFor();

    rc::Ref<rc::NavMeshAgent> agent_;
};
