/*
 * Rotates a list of offer buttons on a timer and opens the link behind a pressed one. onFrame
 * calls ChangeOffer when the time is up, and show ignores an index outside the list, so an empty
 * list needs no special case.
 */
#include "game/menus/OffersPanleController.h"

#include "game/menus/Links.h"
#include "game/menus/MenuObjects.h"

void OffersPanleController::onStart() {
    offerIndex = 0;
    offer_Change_Time = 0;
    menus::setAllActive(offer_btn, false);
    show(0, true);
}

void OffersPanleController::onFrame() {
    offer_Change_Time += world().deltaTime();
    // One rotation per frame at most, however long the frame: no catching up.
    if (offer_Change_Time >= kOfferTime) {
        ChangeOffer();
        offer_Change_Time = 0;
    }
}

void OffersPanleController::show(int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(offer_btn.size())) {
        menus::setActive(offer_btn[index], shown);
    }
}

// With three buttons the index goes 0, 1, 2, 0. The timer is reset by onFrame, not here, so a call
// from a button does not delay the next timed change.
void OffersPanleController::ChangeOffer() {
    show(offerIndex, false);
    offerIndex = offerIndex + 1 < static_cast<int>(offer_btn.size()) ? offerIndex + 1 : 0;
    show(offerIndex, true);
}

// linkKey turns the number into a setting name: 1 gives "links.1", while 4 gives the game's store
// page setting.
void OffersPanleController::openLink(int n) {
    menus::openSetting(world(), menus::linkKey(n));
}

void OffersPanleController::Linked_Game_1() {
    openLink(1);
}
void OffersPanleController::Linked_Game_2() {
    openLink(2);
}
void OffersPanleController::Linked_Game_3() {
    openLink(3);
}
void OffersPanleController::Linked_Game_4() {
    openLink(4);
}
void OffersPanleController::Linked_Game_5() {
    openLink(5);
}
void OffersPanleController::Linked_Game_6() {
    openLink(6);
}
void OffersPanleController::Linked_Game_7() {
    openLink(7);
}
void OffersPanleController::Linked_Game_8() {
    openLink(8);
}
