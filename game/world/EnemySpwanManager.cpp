#include "game/world/EnemySpwanManager.h"

void EnemySpwanManager::onStart() {
    rc::GameObject* enemy =
        world().instantiate(enemyPrefab, transform().position(), transform().rotation());
    if (!enemy) {
        return;
    }
    rc::EnemyAI* controller = enemy->getComponentInChildren<rc::EnemyAI>(true);
    if (!controller) {
        return;
    }
    // Before the enemy's own start, which fills its health to this maximum.
    controller->maxHealth = enemyHealth;
    enemyController = controller;
    if (vWaypointArea) {
        controller->waypointArea = vWaypointArea;
    }
}
