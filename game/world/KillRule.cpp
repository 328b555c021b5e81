/*
 * A death counts once because check_death marks the enemy as counted; one static hook applies the
 * rule to all enemies.
 */
#include "game/world/KillRule.h"

#include "game/state/SharedState.h"
#include "platform/packages/EnemyAI.h"

namespace game {

bool countEnemyDeath(rc::EnemyAI& enemy) {
    if (enemy.currentHealth <= 0 && enemy.isDead && !enemy.check_death) {
        enemy.check_death = true;
        EnemyShared::kill += 1;
        enemy.isDead = true;
        return true;
    }
    return false;
}

void installKillRule() {
    rc::EnemyAI::sharedHealthStepHook = countEnemyDeath;
}

} // namespace game
