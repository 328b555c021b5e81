#pragma once
// Level set-up, on every level root of the gameplay scene: places the player at the level's
// start point and publishes the level's mission parameters for the mission controller.
// Also the two enemy-wake volumes of a level and the small progress handlers.

#include "game/state/SharedState.h"
#include "platform/core/World.h"

namespace rc {
class MinimapMarker;
}

class level_setting : public rc::Behaviour, public level_settingShared {
public:
    int enemies = 0;          // kills that win this level
    rc::ObjectRef Position;   // the player's start point (position and rotation)
    int missionPoints = 0;    // mission-points target shown on the HUD
    float mission_time = 0;   // the level's mission time (no clock counts it down)

    rc::ObjectRef GamePlayer; // the object tagged "Player"

    void onStart() override;
    void onFrame() override;
};

// Wakes an enemy group the first time the player's main collider enters the volume.
class map_On : public rc::Behaviour {
public:
    rc::ObjectRef Enemies;

    void onTriggerEnter(rc::Collider& other) override;
};

// Wakes a second enemy group once the objective marked on this object's minimap marker is
// done (the marker's target has been cleared).
class Second_On : public rc::Behaviour {
public:
    rc::ObjectRef Second_Enemy;
    bool hogya = false; // the group has been released

    void onStart() override;
    void onLateFrame() override;

private:
    // The marker seen on start: the minimap may remove a marker whose target was cleared,
    // and a marker gone that way counts as cleared too.
    rc::Ref<rc::MinimapMarker> marker_;
    bool hadMarker_ = false;
};

// A button handler: marks the current level completed and returns to the first scene.
class missionComplete : public rc::Behaviour {
public:
    void LevelComplete();
};

// A button handler: advances the chosen level, marks it completed and shows level selection.
class LevelManagerFunctions : public rc::Behaviour {
public:
    void NextLevelOpen();
};
