#pragma once
// The game's persistent preferences: signed 32-bit integers under case-sensitive text keys.
//
//   world.addSystem<rc::Preferences>(rc::SqlitePreferenceStore::inDirectory(rc::dataDirectory()),
//                                    world.trace(), world.log());
//
// Every value is read with an explicit default at the point of use. A write goes to the store
// before setInt returns, unless a Group is open: then the group's writes go together, as one
// transaction, when it closes (a purchase takes the robot and the coins, or neither). When the
// store cannot be written (a read-only or full disk) the failure is logged once, play goes on
// with the values kept here, and every kept value is saved in one transaction by the first
// later write, scene load or finish() that finds the store writable again. Every setInt emits
// the trace event "pref" {key, value}.

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

#include <cstddef>
#include <memory>
#include <optional>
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
    ~Preferences() override;

    // The value under key, or defaultValue when the key was never written.
    int getInt(const std::string& key, int defaultValue) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    // What the store holds under key, as far as this run knows (read at start or saved since);
    // nothing when it holds no value there. Differs from getInt while writes are kept here.
    std::optional<int> savedInt(const std::string& key) const;

    // Values set in this run that the store has not taken yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }

    // The writes made while a Group lives are saved together, in the order they were made, when
    // the outermost group ends. Groups nest. A null Preferences groups nothing.
    class Group {
    public:
        explicit Group(Preferences* prefs);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        Preferences* prefs_;
    };

    // The end of the run: tries once more to save what is kept, then logs one line naming every
    // value that could not be saved, and returns it for the terminal (empty when all is saved).
    // The destructor does it when nobody did.
    std::string finish();

    // A scene load is a pause in play: what waits is saved, and the store folds its log in.
    void onSceneLoaded() override;

private:
    void saveUnsaved();
    void takeLoad(const PreferenceLoad& load);
    void reportFailure(const std::string& why);

    std::unique_ptr<PreferenceStore> store_;
    Trace& trace_;
    Log& log_;
    std::unordered_map<std::string, int> values_;
    std::unordered_map<std::string, int> saved_;
    PreferenceEntries unsaved_; // in the order first set; a later set changes the value in place
    int groups_ = 0;
    bool failing_ = false;
    bool finished_ = false;
    std::string failure_; // why the store took nothing, the last time it did not
};

} // namespace rc
