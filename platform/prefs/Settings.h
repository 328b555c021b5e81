#pragma once
// The game's settings: assets/settings.json, overridden key by key by an optional user file
// settings.json in the configuration directory.
//
//   world.addSystem<rc::Settings>(assetsDir / "settings.json",
//                                 rc::configDirectory() / "settings.json", world.log());
//
// Keys are flat text ("store.game"); a nested object in a file is read as dotted keys, so
// {"store": {"game": "x"}} gives "store.game". Strings are kept as they are, numbers and
// booleans as their JSON text. Nothing is built into the code: a key no file sets reads empty.
//
// Keys the game reads:
//   store.game, store.developer      the game's store page and the developer's store page
//   links.1 .. links.8               cross-promotion links of the rotating panel (4 is
//                                    store.game, this game's own page)
//   share.text                       text of the share intent
//   ads.appId                        first ad network's application id
//   ads.interstitial, ads.rewardedVideo, ads.rewardedInterstitial, ads.banner, ads.bigBanner
//                                    first network's ad unit ids
//   ads.videoGameId                  second (video) network's game id
//   ads.rewardKey, ads.rewardAmount  preference key and amount credited by the rewarded video
//
// A file that cannot be parsed, or read (too large, not a regular file), is a log error naming the
// file (and the line and column); the other file still applies. A missing asset file is an
// error; a missing user file is normal.

#include "platform/core/World.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace rc {

class Log;

class Settings : public WorldSystem {
public:
    // A settings file is a few hundred bytes; one past this is not read (nor is anything but a
    // regular file: a FIFO would hold the game's start forever).
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    Settings(const std::filesystem::path& assetFile, const std::filesystem::path& userFile,
             Log& log);

    // The value under key; empty when no file sets it.
    std::string get(const std::string& key) const;
    // The value as a decimal 32-bit integer; defaultValue when missing or not an integer (the
    // latter logged once per key).
    int getInt(const std::string& key, int defaultValue) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }

private:
    void loadFile(const std::filesystem::path& file, bool required);

    Log& log_;
    std::map<std::string, std::string> values_;
    mutable std::set<std::string> reportedBadInts_;
};

} // namespace rc
