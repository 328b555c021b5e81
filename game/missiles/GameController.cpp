/*
 * Instantiates a batch of tanks on request, drawing a spawn point separately for each.
 */
#include "game/missiles/GameController.h"

#include "platform/core/World.h"

namespace Missiles {

void GameController::SpawnEnemyTank() {
    if (!enemyTankPrefab || spawnPoint.empty()) {
        return;
    }
    rc::World& w = world();
    for (int n = 0; n < kTanksPerSpawn; ++n) {
        const auto pick =
            static_cast<std::size_t>(w.random().range(0, static_cast<int>(spawnPoint.size())));
        // A draw that lands on an empty reference is not repeated, so fewer tanks may appear.
        if (rc::GameObject* p = spawnPoint[pick].get()) {
            w.instantiate(enemyTankPrefab, p->transform().position(), p->transform().rotation());
        }
    }
}

} // namespace Missiles
