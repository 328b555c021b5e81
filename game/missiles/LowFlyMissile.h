#pragma once
// Follows the terrain: descends until the ground is within distanceToGround below it, then
// flies level toward its target, accelerating only while the ground is in reach. No
// proximity fuse.

#include "game/missiles/MissileScript.h"
#include "platform/core/Fields.h"

namespace Missiles {

class LowFlyMissile : public MissileScript {
public:
    float fallSpeed = 10;
    rc::LayerMask whatIsGround{0}; // no layer: never finds ground, keeps descending
    float distanceToGround = 0;

    void onStart() override;
    void onPhysicsStep() override;

private:
    bool groundInReach() const;
};

} // namespace Missiles
