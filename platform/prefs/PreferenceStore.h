#pragma once
// The persistence seam under rc::Preferences: where the integers actually live. Two stores:
// SqlitePreferenceStore (the game's save data) and MemoryPreferenceStore (unit tests).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rc {

using PreferenceEntries = std::vector<std::pair<std::string, std::int32_t>>;

struct PreferenceLoad {
    PreferenceEntries entries;
    // Values the store found but holds nowhere yet (rows salvaged from a damaged store while a
    // fresh one could not be made): the caller saves them with its next write.
    PreferenceEntries unsaved;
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
    // after a failure.
    [[nodiscard]] virtual PreferenceLoad load() = 0;
    // True while writes can be attempted (load() opened the store for writing).
    virtual bool isOpen() const = 0;
    // Stores the entries, in order, as one transaction: once ok is returned all of them survive
    // the process being killed; when it fails none of them was stored.
    [[nodiscard]] virtual PreferenceWrite write(const PreferenceEntries& entries) = 0;
    // Folds the recent writes into the store file, at a moment when a pause costs play nothing
    // (a scene load), so that no write in play has to. Nothing is lost when it cannot be done.
    virtual void checkpoint() {}
    // Opened without write access on purpose (the player asked for it): the writes of the run
    // stay in memory, and that is not a failure.
    virtual bool readOnly() const { return false; }
};

} // namespace rc
