/*
 * Reads and writes saved integers through the world's preference system, and keeps coin sums and
 * list indices within range. Without that system, reads give the default and writes do nothing.
 */
#include "game/state/PrefKeys.h"

#include "platform/prefs/Preferences.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

int readPref(rc::World& world, const std::string& key, int defaultValue) {
    auto* prefs = world.system<rc::Preferences>();
    return prefs ? prefs->getInt(key, defaultValue) : defaultValue;
}

void writePref(rc::World& world, const std::string& key, int value) {
    if (auto* prefs = world.system<rc::Preferences>()) {
        prefs->setInt(key, value);
    }
}

void addCoins(rc::World& world, int amount) {
    std::int64_t sum = static_cast<std::int64_t>(readPref(world, keys::Score, 0)) + amount;
    // The sum is formed in 64 bits, so 2147483647 + 1 is held at 2147483647 instead of overflowing
    // int.
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    writePref(world, keys::Score, static_cast<int>(sum));
}

int readIndex(rc::World& world, const std::string& key, int defaultValue, int size) {
    int value = readPref(world, key, defaultValue);
    // An empty list gives 0, which is no valid index into it, so a caller has to check the size
    // itself.
    if (size <= 0) {
        return 0;
    }
    if (value < 0 || value >= size) {
        // For a size of 4, a stored 9 gives 3 and a stored -2 gives 0; the stored value itself is
        // left unchanged.
        int clamped = std::clamp(value, 0, size - 1);
        std::string line = "stored \"" + key + "\" " + std::to_string(value) + " is outside 0.." +
                           std::to_string(size - 1) + "; using " + std::to_string(clamped);
        // Said once: some readers look the value up every frame.
        if (!world.log().contains(line)) {
            world.log().info(line);
        }
        return clamped;
    }
    return value;
}

} // namespace game
