#pragma once
// Opening the store pages and links the menus name. No link is built into the code: each is
// a setting (platform/prefs/Settings.h) and is handed to the URL opener unchanged.

#include <string>

namespace rc {
class World;
}

namespace menus {

inline const std::string kGameStorePage = "store.game";
inline const std::string kDeveloperPage = "store.developer";
inline const std::string kShareText = "share.text";
// Cross-promotion link n (1..8); link 4 is kGameStorePage, link 5 doubles as the showroom's
// rate link.
std::string linkKey(int n);

// The setting's value; empty without settings.
std::string setting(rc::World& world, const std::string& key);
// Opens the URL held by the setting; does nothing without services.
void openSetting(rc::World& world, const std::string& key);
// Opens a URL as given.
void openUrl(rc::World& world, const std::string& url);

} // namespace menus
