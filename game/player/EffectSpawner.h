#pragma once
// Three small pieces of scene glue for the gameplay HUD.
//
// EffectSpawner: a button handler that creates an effect (the fire flame, the magic spell, the
// snow spray) at the robot in play. The point is the first active object tagged `pointTag`,
// looked up at each press because the robot in play is only known once the mission starts; with
// no such object the effect appears at this object. With `attach` the effect is made a child of
// the point, so it moves and turns with the robot. The effect's own components (a DamageZone
// with a lifetime, particles, sounds) do the rest.
//
// HideAfterFirstFrame: keeps its object shown for the scene's first frame, so that components
// which find it by tag in their frame step (the drive buttons) can take hold of it, then hides
// it once. Showing it again later is left alone.
//
// ShowOnStart: shows its `objects` when it starts, so a level's root can bring up the controls
// only that level has (the tank call of the later levels) when the level is the one in play.

#include "platform/core/World.h"

#include <string>
#include <vector>

namespace rc {
class Registry;
}

class EffectSpawner : public rc::Behaviour {
public:
    rc::TemplateRef effect;
    std::string pointTag = "Location_Particle_1";
    bool attach = false;

    // Creates the effect at the point with the point's rotation (nothing when `effect` is
    // unset).
    void Spawn();
};

class HideAfterFirstFrame : public rc::Behaviour {
public:
    void onLateFrame() override;

private:
    bool done_ = false;
};

class ShowOnStart : public rc::Behaviour {
public:
    std::vector<rc::ObjectRef> objects;

    void onStart() override;
};

// Registers the three types above. Safe to call more than once.
void registerContentPlayerComponents(rc::Registry& registry);
