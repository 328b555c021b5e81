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

PreferenceWrite MemoryPreferenceStore::write(const std::string& key, std::int32_t value) {
    if (failing_) {
        return {false, "memory store: writing is switched off"};
    }
    entries_[key] = value;
    ++writes_;
    return {true, {}};
}

} // namespace rc
