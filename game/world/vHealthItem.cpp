/*
 * Pickups that react to a touching collider's tag. vHealthItem plays its sound, picks whose health
 * component to use, and destroys itself only when heal reports success; Recover_Health destroys
 * itself without healing.
 */
#include "game/world/vHealthItem.h"

#include "game/state/vGameController.h"
#include "game/world/SceneHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/HealthController.h"
#include "platform/physics/Collider.h"

void vHealthItem::playSound() {
    // A source on a parent that stays plays on after the pickup is destroyed, because a source
    // stops its voices in its own onDisable and onDestroy.
    if (auto* sound = gameObject().getComponentInParent<rc::AudioSource>()) {
        sound->play();
    }
}

namespace {

// Heals when below the maximum; true when it did.
bool heal(rc::HealthController* health, float value) {
    // A missing health component counts as not healed, so the pickup stays. At 100 of 100 the test
    // fails as well, while 99.5 of 100 still heals.
    if (!health || !(health->currentHealth < static_cast<float>(health->maxHealth))) {
        return false;
    }
    health->changeHealth(static_cast<int>(value)); // toward zero: 25.9 heals 25
    return true;
}

} // namespace

void vHealthItem::onTriggerEnter(rc::Collider& other) {
    rc::GameObject& toucher = other.gameObject();
    if (toucher.tag() == tagFilter) {
        playSound();
        if (heal(toucher.getComponent<rc::HealthController>(), value)) {
            world().destroy(gameObject());
        }
    }
    if (toucher.compareTag("Player1")) {
        playSound();
        vGameController* gc = vGameController::instance.get();
        rc::GameObject* player = gc ? gc->Current_Player.get() : nullptr;
        if (player && heal(player->getComponent<rc::HealthController>(), value)) {
            world().destroy(gameObject());
        }
    }
}

void Recover_Health::onTriggerEnter(rc::Collider& other) {
    if (game::isPlayerTag(other.gameObject())) {
        world().destroy(gameObject());
    }
}
