/*
 * Shows one random icon out of a list and handles its links. Following a link also clears the
 * shared banner flag and loads the title menu.
 */
#include "game/menus/Promotional_Icons.h"

#include "game/menus/Links.h"
#include "game/menus/MenuObjects.h"
#include "game/state/SharedState.h"

void Promotional_Icons::onStart() {
    menus::setAllActive(icon_For_Promotion, false);
    if (icon_For_Promotion.empty()) {
        return;
    }
    // An empty list has already returned, so there is at least one index to draw.
    icon_index = world().random().range(0, static_cast<int>(icon_For_Promotion.size()));
    menus::setActive(icon_For_Promotion[icon_index], true);
}

void Promotional_Icons::openLink(int n) {
    menus::openSetting(world(), menus::linkKey(n));
    // The flag belongs to the class-level shared state, so it outlasts the scene change below.
    BannerAdShared::showBanner = false;
    world().loadScene("MainMenu");
}

void Promotional_Icons::Linked_Game_1() {
    openLink(1);
}
void Promotional_Icons::Linked_Game_2() {
    openLink(2);
}
void Promotional_Icons::Linked_Game_3() {
    openLink(3);
}
