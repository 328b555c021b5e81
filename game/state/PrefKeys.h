#pragma once
// The persistent preference keys, and the coin ledger's one way of changing the balance.
// The store itself is the save data: components read and write these keys at the moment a
// value changes, each read with an explicit default at the point of use.

#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"

#include <string>

namespace keys {

inline const std::string Score = "Score";                         // coin balance
inline const std::string CurrentLevel = "CurrentLevel";           // 1-based level chosen for play
inline const std::string CurrentItemInPlay = "CurrentItemInPlay"; // 0-based robot chosen in the showroom
inline const std::string Tutorial = "Tutorial";                   // 1: the loading screen's prompt was skipped

// "Level" + N in decimal without leading zeros: 1 = level N completed.
inline std::string level(int n) { return "Level" + std::to_string(n); }

} // namespace keys

namespace game {

// Reads a preference; the default when it was never written or no store is running.
int readPref(rc::World& world, const std::string& key, int defaultValue);
void writePref(rc::World& world, const std::string& key, int value);

// The writes a component makes in one step, saved together when the group ends: a purchase
// keeps the robot and the coins, or neither. The keys, values and their order do not change.
class PrefGroup : public rc::Preferences::Group {
public:
    explicit PrefGroup(rc::World& world) : Group(world.system<rc::Preferences>()) {}
};

// A coin change: a read of "Score" (default 0) and a write of the sum. The balance may go
// negative; the sum saturates at the 32-bit limits instead of wrapping around.
void addCoins(rc::World& world, int amount);

// A stored index read for use on a list of `size` entries: a value outside [0, size) is
// clamped into it and logged once (scenes may have fewer entries than a save expects).
int readIndex(rc::World& world, const std::string& key, int defaultValue, int size);

} // namespace game
