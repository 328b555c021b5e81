#pragma once
// The game's kill rule on every enemy character: the first health step after an enemy's
// death counts it once in EnemyShared::kill, whatever killed it (missiles, melee, anything
// that lowers its health through the package's setter).

namespace rc {
class EnemyAI;
}

namespace game {

// One health step of an enemy: true (the step ends, no recovery) when it counts the death.
bool countEnemyDeath(rc::EnemyAI& enemy);

// Makes countEnemyDeath the first step of every enemy's health step.
void installKillRule();

} // namespace game
