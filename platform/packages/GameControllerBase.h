#pragma once
// Base of a game's mission controller: finds the player, spawns one from a template when the
// scene has none, hears about character deaths and can reload the scene.
//
// - onStart runs findPlayer(); a derived controller that overrides onStart calls it itself.
// - findPlayer(): the active object tagged "Player"; when there is none and playerPrefab is
//   set, an instance of it at spawnPoint (or this object's pose). The player's health
//   component is then connected so that its death reaches onCharacterDead.
// - onCharacterDead(character) only records the character. When no player template is
//   configured, displayInfoInFadeText is set and a HUD is present, it shows the fade text
//   "Restarting Scene...". It neither respawns nor reloads: deciding the mission is the game's.
// - reloadScene() reloads the running scene; nothing calls it on its own.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/packages/CharacterHud.h"

namespace rc {

class HealthController;

class GameControllerBase : public Behaviour {
public:
    TemplateRef playerPrefab;
    Ref<GameObject> spawnPoint;
    bool displayInfoInFadeText = true;
    Ref<CharacterHud> hud;

    GameObject* currentPlayer() const { return currentPlayer_.get(); }
    GameObject* lastDeadCharacter() const { return lastDead_.get(); }

    virtual void onCharacterDead(GameObject& character);
    virtual void reloadScene();

    void onStart() override;

protected:
    GameObject* findPlayer();

private:
    void connect(GameObject& player);

    Ref<GameObject> currentPlayer_;
    Ref<GameObject> lastDead_;
    Ref<HealthController> connected_;
};

} // namespace rc
