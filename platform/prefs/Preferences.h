#pragma once
// The game's persistent preferences: signed 32-bit integers under case-sensitive text keys.
//
//   world.addSystem<rc::Preferences>(rc::SqlitePreferenceStore::inDirectory(rc::dataDirectory()),
//                                    world.trace(), world.log());
//
// Every value is read with an explicit default at the point of use. A write goes to the store
// before setInt returns; when the store cannot be written (read-only or full disk) the failure
// is logged once, play goes on with the value kept here, and the kept values are written by the
// first later setInt that finds the store writable again. Every setInt emits the trace event
// "pref" {key, value}.

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace rc {

class Log;
class Trace;

static_assert(sizeof(int) == 4, "preferences are 32-bit integers");

class Preferences : public WorldSystem {
public:
    // Loads every entry at once; problems found on the way go to the log as errors.
    Preferences(std::unique_ptr<PreferenceStore> store, Trace& trace, Log& log);

    // The value under key, or defaultValue when the key was never written.
    int getInt(const std::string& key, int defaultValue) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;

    // Values set in this run that the store has not taken yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }

private:
    void saveUnsaved();
    void takeLoad(const PreferenceLoad& load);
    void reportFailure(const std::string& why);

    std::unique_ptr<PreferenceStore> store_;
    Trace& trace_;
    Log& log_;
    std::unordered_map<std::string, int> values_;
    std::map<std::string, int> unsaved_;
    bool failing_ = false;
};

} // namespace rc
