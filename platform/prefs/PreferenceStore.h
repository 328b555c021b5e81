#pragma once
// The persistence seam under rc::Preferences: where the integers actually live. Two stores:
// SqlitePreferenceStore (the game's save data) and MemoryPreferenceStore (unit tests).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rc {

struct PreferenceLoad {
    std::vector<std::pair<std::string, std::int32_t>> entries;
    // Things found and dealt with on the way, one log line each: a damaged file moved aside,
    // a stored value that is not a 32-bit integer and was skipped.
    std::vector<std::string> repairs;
    // Empty when the store is open for writing; otherwise why not (the entries, if any, were
    // read without write access).
    std::string error;
};

struct PreferenceWrite {
    bool ok = false;
    std::string error;
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // Opens the store when it is not open yet and returns every entry. May be called again
    // after a failure; a store that is already open just reads again.
    [[nodiscard]] virtual PreferenceLoad load() = 0;
    // True while writes can be attempted (load() opened the store for writing).
    virtual bool isOpen() const = 0;
    // Stores one entry. When ok is returned the entry survives the process being killed.
    [[nodiscard]] virtual PreferenceWrite write(const std::string& key, std::int32_t value) = 0;
};

} // namespace rc
