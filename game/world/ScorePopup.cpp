/*
 * Shows an award's text on the popup object the mission controller refers to and books the amount
 * as coins and mission points. Without a controller the popup and the mission points are skipped,
 * while the hide is still scheduled and the coins are still paid.
 */
#include "game/world/ScorePopup.h"

#include "game/state/PrefKeys.h"
#include "game/state/vGameController.h"
#include "platform/ui/Text.h"

namespace game {

void awardWithPopup(rc::Component& owner, const std::string& text, int award) {
    vGameController* gc = vGameController::instance.get();
    if (gc && gc->destroyOrKillReward_txt) {
        rc::GameObject& popup = *gc->destroyOrKillReward_txt;
        popup.setActive(true);
        rc::Text* label = popup.getComponent<rc::Text>();
        // The text component may sit on a child of the popup instead.
        if (!label) {
            label = popup.getComponentInChildren<rc::Text>(true);
        }
        if (label) {
            label->text = text;
        }
    }
    owner.invoke("TXTDeactive", kPopupSeconds);
    addCoins(owner.world(), award);
    if (gc) {
        gc->missionPoint_count += award;
    }
}

void hideScorePopup() {
    if (vGameController* gc = vGameController::instance.get(); gc && gc->destroyOrKillReward_txt) {
        gc->destroyOrKillReward_txt->setActive(false);
    }
}

} // namespace game
