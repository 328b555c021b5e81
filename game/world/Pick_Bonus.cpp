/*
 * A contact destroys the bonus at once and leaves the timing to a routine that raises adding and
 * later hides the image.
 */
#include "game/world/Pick_Bonus.h"

#include "game/world/SceneHelpers.h"
#include "platform/physics/Collider.h"

void Pick_Bonus::onStart() {
    adding = false;
}

void Pick_Bonus::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Bonus")) {
        return;
    }
    world().destroy(other.gameObject());
    game::show(BonusImage, true);
    startRoutine(collect());
}

rc::Routine Pick_Bonus::collect() {
    co_await rc::waitSeconds(kCreditAfter);
    // Within this class, onStart alone lowers the flag.
    adding = true;
    co_await rc::waitSeconds(kImageAfterCredit);
    game::show(BonusImage, false);
}
