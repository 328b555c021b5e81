#include "game/world/Key_Active.h"

#include "game/state/SharedState.h"
#include "game/world/SceneHelpers.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

void Key_Active::onTriggerEnter(rc::Collider& other) {
    // The key object is only gone at the end of the frame: a second player collider in the
    // same step must not count again.
    if (taken_ || !game::isPlayerTag(other.gameObject())) {
        return;
    }
    taken_ = true;
    EnemyShared::kill += 1;
    if (cage) {
        if (auto* animator = cage->getComponent<rc::Animator>()) {
            animator->setEnabled(true);
        }
    }
    if (robotInCage) {
        if (auto* animator = robotInCage->getComponent<rc::Animator>()) {
            animator->play("UppercutRight");
        }
    }
    game::clearParentMarker(gameObject());
    world().destroy(gameObject());
}
