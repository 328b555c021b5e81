/*
 * Keeps preferences in a map that each successful write merges into, so keys absent from a write
 * keep their value. A refused write changes nothing, and load() returns the entries even alongside
 * its error.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

namespace rc {

PreferenceLoad MemoryPreferenceStore::load() {
    PreferenceLoad result;
    result.entries.assign(entries_.begin(), entries_.end());
    if (failing_) {
        result.error = "memory store: writing is switched off";
    }
    return result;
}

PreferenceWrite MemoryPreferenceStore::write(const PreferenceEntries& entries) {
    if (failing_) {
        return {false, "memory store: writing is switched off"};
    }
    for (const auto& [key, value] : entries) {
        entries_[key] = value;
    }
    lastWrite_ = entries;
    ++writes_;
    return {true, {}};
}

} // namespace rc
