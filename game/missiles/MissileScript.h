#pragma once
// The standard guided missile: proximity fuse, life-time fuse, target selection, 3D pursuit
// with jitter and constant acceleration. The other kinds derive from it and replace only the
// steps they change.

#include "game/missiles/BaseMissile.h"

namespace Missiles {

class MissileScript : public BaseMissile {
public:
    void onStart() override;
    void onPhysicsStep() override;
};

} // namespace Missiles
