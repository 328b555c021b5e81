/*
 * Keeps the run's preferences in memory and passes changes on to a PreferenceStore. Reads are
 * answered from values_; a write changes values_, queues in unsaved_ and goes through saveUnsaved,
 * which reopens the store if needed and empties the queue only after a successful write. saved_
 * mirrors what the store is known to hold, so it can lag behind values_ while writes fail or a
 * Group is open. Scene loads and finish() retry the same queue.
 */
#include "platform/prefs/Preferences.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

#include <algorithm>

namespace rc {

Preferences::Preferences(std::unique_ptr<PreferenceStore> store, Trace& trace, Log& log)
    : store_(std::move(store)), trace_(trace), log_(log) {
    RC_ASSERT(store_, "Preferences needs a store: pass a SqlitePreferenceStore (the game) or a "
                      "MemoryPreferenceStore (tests)");
    PreferenceLoad load = store_->load();
    takeLoad(load);
    if (store_->readOnly()) {
        log_.info("preferences: this run only reads the saves; what changes is kept in memory");
    } else if (!store_->isOpen()) {
        // Sets failing_ from the start, so the first write that succeeds also logs the recovery.
        reportFailure(load.error);
    }
}

Preferences::~Preferences() {
    finish();
}

void Preferences::takeLoad(const PreferenceLoad& load) {
    for (const std::string& repair : load.repairs) {
        // A store that stays unwritable is looked at again on each write; say things once.
        if (!log_.contains("preferences: " + repair)) {
            log_.error("preferences: " + repair);
        }
    }
    // What this run already knows wins: it was either read before or set since.
    for (const auto& [key, value] : load.entries) {
        // With coins set to 5 while the store was closed and 3 found on reopening, values_ stays
        // 5, saved_ becomes 3, and the queued 5 is written next.
        values_.try_emplace(key, value);
        saved_[key] = value;
    }
    for (const auto& [key, value] : load.unsaved) {
        // A key already known is not queued: its newer value is in the store or in unsaved_
        // already, and the salvaged one would overwrite it.
        if (values_.try_emplace(key, value).second) {
            unsaved_.emplace_back(key, value);
        }
    }
}

int Preferences::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

std::optional<int> Preferences::savedInt(const std::string& key) const {
    auto it = saved_.find(key);
    return it == saved_.end() ? std::nullopt : std::optional(it->second);
}

void Preferences::setInt(const std::string& key, int value) {
    values_[key] = value;
    // One entry per key: setting coins to 5 and then 7 before a save leaves a single entry with 7,
    // in its first place.
    auto waiting = std::find_if(unsaved_.begin(), unsaved_.end(),
                                [&key](const auto& entry) { return entry.first == key; });
    if (waiting != unsaved_.end()) {
        waiting->second = value;
    } else {
        unsaved_.emplace_back(key, value);
    }
    trace_.emit("pref", {{"key", key}, {"value", static_cast<std::int64_t>(value)}});
    saveUnsaved();
}

Preferences::Group::Group(Preferences* prefs) : prefs_(prefs) {
    if (prefs_) {
        ++prefs_->groups_;
    }
}

Preferences::Group::~Group() {
    // Only the count reaching zero saves, so an inner group leaves its writes to the outer one.
    // The Preferences must outlive the group.
    if (prefs_ && --prefs_->groups_ == 0) {
        prefs_->saveUnsaved();
    }
}

void Preferences::saveUnsaved() {
    if (groups_ > 0 || unsaved_.empty() || store_->readOnly()) {
        return;
    }
    if (!store_->isOpen()) {
        PreferenceLoad load = store_->load();
        // Taken before isOpen is asked again, since a failed load can still bring entries, repairs
        // and unsaved rows; those rows join the write below.
        takeLoad(load);
        if (!store_->isOpen()) {
            reportFailure(load.error);
            return;
        }
    }
    PreferenceWrite written = store_->write(unsaved_);
    if (!written.ok) {
        reportFailure(written.error);
        return;
    }
    // Reached only after ok; a failed write stored nothing, so the whole queue stays for the next
    // try.
    for (const auto& [key, value] : unsaved_) {
        saved_[key] = value;
    }
    const std::size_t kept = unsaved_.size();
    unsaved_.clear();
    if (failing_) {
        failing_ = false;
        log_.info("preferences: writing works again; saved " + std::to_string(kept) +
                  " kept value(s)");
    }
}

void Preferences::reportFailure(const std::string& why) {
    // Updated even when the log stays quiet, so that finish() names the latest reason.
    failure_ = why;
    if (failing_) {
        return; // said once; the game keeps playing on the values kept in memory
    }
    failing_ = true;
    log_.error("preferences: cannot write the store (" + why +
               "); values are kept in memory and saved when writing works again");
}

void Preferences::onSceneLoaded() {
    // Saved first, so that the checkpoint folds these writes in too.
    saveUnsaved();
    store_->checkpoint();
}

std::string Preferences::finish() {
    if (finished_) {
        return {};
    }
    // Makes the destructor's call do nothing after an explicit one, so the lost values are logged
    // once.
    finished_ = true;
    saveUnsaved();
    if (unsaved_.empty()) {
        return {};
    }
    std::string values;
    for (const auto& [key, value] : unsaved_) {
        values += (values.empty() ? "\"" : ", \"") + key + "\" = " + std::to_string(value);
    }
    if (store_->readOnly()) {
        const std::string line = "preferences: this run only read the saves; not saved: " + values;
        log_.info(line);
        return line;
    }
    const std::string line = "preferences: " + std::to_string(unsaved_.size()) +
                             " value(s) could not be saved (" + failure_ + "): " + values;
    log_.error(line);
    return line;
}

} // namespace rc
