/*
 * Finds the object tagged Player, or creates one from the prefab, and subscribes to its death so
 * that onCharacterDead records who died. A new player takes its place and rotation from the spawn
 * point, or from the controller's own transform when none is set.
 */
#include "platform/packages/GameControllerBase.h"

#include "platform/core/World.h"
#include "platform/packages/HealthController.h"

namespace rc {

void GameControllerBase::onStart() {
    findPlayer();
}

GameObject* GameControllerBase::findPlayer() {
    GameObject* player = world().findWithTag("Player");
    if (!player && playerPrefab) {
        const Transform& at = spawnPoint ? spawnPoint->transform() : transform();
        player = world().instantiate(playerPrefab, at.position(), at.rotation());
    }
    currentPlayer_ = player;
    if (player) {
        connect(*player);
    }
    return player;
}

void GameControllerBase::connect(GameObject& player) {
    HealthController* health = player.getComponent<HealthController>();
    if (!health) {
        health = player.getComponentInChildren<HealthController>();
    }
    // findPlayer can run again for the same player; a second handler would report one death twice.
    if (!health || connected_ == health) {
        return;
    }
    connected_ = health;
    // The handler stays in the health component's list, so it holds a Ref and checks it on each
    // call instead of capturing this.
    Ref<GameControllerBase> self(this);
    health->onDead.push_back([self](HealthController& dead) {
        if (GameControllerBase* controller = self.get()) {
            controller->onCharacterDead(dead.gameObject());
        }
    });
}

void GameControllerBase::onCharacterDead(GameObject& character) {
    lastDead_ = character;
    if (!playerPrefab && displayInfoInFadeText && hud) {
        hud->showFadeText("Restarting Scene...");
    }
}

void GameControllerBase::reloadScene() {
    world().loadScene(world().activeSceneName());
}

} // namespace rc
