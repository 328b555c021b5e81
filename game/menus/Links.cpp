#include "game/menus/Links.h"

#include "platform/core/World.h"
#include "platform/prefs/Settings.h"
#include "platform/services/Services.h"

namespace menus {

std::string linkKey(int n) {
    // Link 4 is this game's own store page: one setting with the title menu's rate link.
    return n == 4 ? kGameStorePage : "links." + std::to_string(n);
}

std::string setting(rc::World& world, const std::string& key) {
    auto* settings = world.system<rc::Settings>();
    return settings ? settings->get(key) : std::string();
}

void openUrl(rc::World& world, const std::string& url) {
    if (auto* services = world.system<rc::Services>()) {
        services->urls().open(url);
    }
}

void openSetting(rc::World& world, const std::string& key) {
    openUrl(world, setting(world, key));
}

} // namespace menus
