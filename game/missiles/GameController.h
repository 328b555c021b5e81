#pragma once
// Spawns enemy tanks at random spawn points when a button asks.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <vector>

namespace Missiles {

class GameController : public rc::Behaviour {
public:
    rc::TemplateRef enemyTankPrefab;
    std::vector<rc::ObjectRef> spawnPoint;

    static constexpr int kTanksPerSpawn = 3;

    // Three tanks, each at an independently chosen spawn point (repeats allowed).
    void SpawnEnemyTank();
};

} // namespace Missiles
