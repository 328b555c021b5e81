#pragma once
// A promotion spot: one icon, drawn at random each time the scene opens. Its links open a
// store page, stop the small banner for the rest of the run and reload the title menu.

#include "platform/core/World.h"

#include <vector>

class Promotional_Icons : public rc::Behaviour {
public:
    std::vector<rc::ObjectRef> icon_For_Promotion;
    int icon_index = 0;

    void onStart() override;

    // Button handlers.
    void Linked_Game_1();
    void Linked_Game_2();
    void Linked_Game_3();

private:
    void openLink(int n);
};
