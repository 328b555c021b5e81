#pragma once
// Keeps the traffic package's spawner object on the player, in whatever form the player is:
// the form controller retargets it on every change of form.

#include "game/state/SharedState.h"
#include "platform/core/World.h"

class TrafficSpawnerFollower : public rc::Behaviour, public TrafficSpawnerFollowerShared {
public:
    rc::ObjectRef target;

    void onStart() override;
    void onLateFrame() override;
};
