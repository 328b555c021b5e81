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
// Keys the player sets in the game's settings screen (PlayerSettings.h): audio.music,
// audio.effects, window.fullscreen, window.width, window.height, controls.size,
// controls.opacity, bindings.<action> (key names), gamepad.<action> (gamepad button names).
//
// Lists of texts are kept too (the key bindings: {"bindings": {"fire": ["Left Ctrl", "J"]}}).
//
// A file that cannot be parsed, or read (too large, not a regular file), is a log error naming the
// file (and the line and column); the other file still applies. A missing asset file is an
// error; a missing user file is normal.
//
// The player's own settings (volumes, the window, the on-screen controls, the bindings) are
// changed in the game with the set* calls: each change goes into the user file at once, written
// whole beside the old one and renamed over it, keeping every other key the file has. A user file
// that could not be read is never overwritten (the change stays for this run, and the log says
// why). A run that keeps its saves in memory keeps these changes in memory too.

#include "platform/core/World.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rc {

class Log;

class Settings : public WorldSystem {
public:
    // A settings file is a few hundred bytes; one past this is not read (nor is anything but a
    // regular file: a FIFO would hold the game's start forever).
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    enum class Changes { SavedToUserFile, KeptInMemory };

    Settings(const std::filesystem::path& assetFile, const std::filesystem::path& userFile,
             Log& log, Changes changes = Changes::SavedToUserFile);

    // The value under key; empty when no file sets it (or it is a list).
    std::string get(const std::string& key) const;
    // The value as a decimal 32-bit integer; defaultValue when missing or not an integer (the
    // latter logged once per key).
    int getInt(const std::string& key, int defaultValue) const;
    // The value as a number; nothing when missing or not a number.
    std::optional<double> getNumber(const std::string& key) const;
    // A list of texts, or one text as a list of one; nothing when missing or anything else.
    std::optional<std::vector<std::string>> getTexts(const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }
    // The keys set under prefix ("bindings" gives "bindings.fire", ...), in order.
    std::vector<std::string> keysUnder(const std::string& prefix) const;

    // The player's changes; each is saved at once (unless kept in memory). "" or why it could
    // not be saved (also logged).
    std::string setNumber(const std::string& key, double value);
    std::string setBool(const std::string& key, bool value);
    std::string setTexts(const std::string& key, const std::vector<std::string>& texts);
    // Drops the player's own values of prefix and the keys under it: the game's defaults again.
    std::string reset(const std::string& prefix);

    // Grows with every change, so that whoever applies settings knows to look again.
    std::uint64_t revision() const { return revision_; }

private:
    struct Value {
        enum class Kind { Text, Number, Bool, Null, Texts } kind = Kind::Text;
        std::string text; // a number or boolean as its JSON text
        std::vector<std::string> texts;
    };
    using Values = std::map<std::string, Value>;

    bool loadFile(const std::filesystem::path& file, bool required, Values& into);
    const Value* find(const std::string& key) const;
    std::string change(const std::string& key, const Value* value);
    std::string save();

    Log& log_;
    std::filesystem::path userFile_;
    Changes changes_;
    bool userFileUnreadable_ = false;
    Values assetValues_;
    Values userValues_; // over the asset file's, key by key
    std::uint64_t revision_ = 0;
    mutable std::set<std::string> reportedBadInts_;
};

} // namespace rc
