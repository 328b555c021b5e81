#pragma once
// The offers panel: one offer button at a time, the next every 3 s, round and round; each
// Linked_Game_N opens cross-promotion link N.

#include "platform/core/World.h"

#include <vector>

class OffersPanleController : public rc::Behaviour {
public:
    std::vector<rc::ObjectRef> offer_btn; // in rotation order
    int offerIndex = 0;
    float offer_Change_Time = 0;

    static constexpr float kOfferTime = 3;

    void onStart() override;
    void onFrame() override;
    void ChangeOffer();

    // Button handlers.
    void Linked_Game_1();
    void Linked_Game_2();
    void Linked_Game_3();
    void Linked_Game_4();
    void Linked_Game_5();
    void Linked_Game_6();
    void Linked_Game_7();
    void Linked_Game_8();

private:
    void show(int index, bool shown);
    void openLink(int n);
};
