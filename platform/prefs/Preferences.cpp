#include "platform/prefs/Preferences.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace rc {

Preferences::Preferences(std::unique_ptr<PreferenceStore> store, Trace& trace, Log& log)
    : store_(std::move(store)), trace_(trace), log_(log) {
    RC_ASSERT(store_, "Preferences needs a store: pass a SqlitePreferenceStore (the game) or a "
                      "MemoryPreferenceStore (tests)");
    PreferenceLoad load = store_->load();
    takeLoad(load);
    if (!store_->isOpen()) {
        reportFailure(load.error);
    }
}

void Preferences::takeLoad(const PreferenceLoad& load) {
    for (const std::string& repair : load.repairs) {
        log_.error("preferences: " + repair);
    }
    // What this run already knows wins: it was either read before or set since.
    for (const auto& [key, value] : load.entries) {
        values_.try_emplace(key, value);
    }
}

int Preferences::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Preferences::setInt(const std::string& key, int value) {
    values_[key] = value;
    unsaved_[key] = value;
    trace_.emit("pref", {{"key", key}, {"value", static_cast<std::int64_t>(value)}});
    saveUnsaved();
}

void Preferences::saveUnsaved() {
    if (!store_->isOpen()) {
        PreferenceLoad load = store_->load();
        takeLoad(load);
        if (!store_->isOpen()) {
            reportFailure(load.error);
            return;
        }
    }
    std::size_t kept = unsaved_.size();
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        PreferenceWrite written = store_->write(it->first, it->second);
        if (!written.ok) {
            reportFailure(written.error);
            return;
        }
        it = unsaved_.erase(it);
    }
    if (failing_) {
        failing_ = false;
        log_.info("preferences: writing works again; saved " + std::to_string(kept) +
                  " kept value(s)");
    }
}

void Preferences::reportFailure(const std::string& why) {
    if (failing_) {
        return; // said once; the game keeps playing on the values kept in memory
    }
    failing_ = true;
    log_.error("preferences: cannot write the store (" + why +
               "); values are kept in memory and saved when writing works again");
}

} // namespace rc
