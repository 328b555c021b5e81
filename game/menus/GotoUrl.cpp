/*
 * Button handlers that hand a URL or a fixed text to the platform services and do nothing without
 * them.
 */
#include "game/menus/GotoUrl.h"

#include "game/menus/Links.h"
#include "platform/services/Services.h"

void GotoUrl::GoTuUrl(std::string url) {
    menus::openUrl(world(), url);
}

void ToastExample::Toast() {
    if (auto* services = world().system<rc::Services>()) {
        services->android().showToast(kText);
    }
}
