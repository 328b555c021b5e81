#pragma once
// The game's save data: one SQLite file of (key, value) rows, in write-ahead-log mode.
//
// The store is marked as the game's (application id "RCty", format 1) and carries a stamp: a row
// with a random id chosen when it was made and the count of transactions it has committed.
// Opening looks at the file and its companions before SQLite touches either:
//  - a -wal whose transactions do not continue this file (another store's, or one left beside a
//    file restored from a backup), a -shm without a -wal, a rollback journal, or companions
//    without a store are moved aside untouched, with one log line; the store opens as it was;
//  - the store is then judged in memory, with its log applied: anything that is not a sound
//    store (an empty or truncated file, garbage, pages that fail SQLite's quick check) is moved
//    aside with its companions, byte for byte as found, every row that still reads is salvaged
//    into a fresh store, and one line says how many values were kept and where the damaged
//    files are;
//  - a store that cannot be written (a read-only file, directory or disk) is read in memory and
//    left exactly as it is, without -wal or -shm files.
// Moved files get timestamped names such as prefs.sqlite.damaged-20261223-061500 (its -wal
// beside it as prefs.sqlite.damaged-20261223-061500-wal); nothing is overwritten or deleted.
//
// A write is an append to the log and waits for nothing: the log is folded into the file, and a
// new one started, at start-up and when asked (checkpoint(), at scene loads), never mid-play.

#include "platform/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace rc {

class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    enum class Access {
        ReadWrite,
        ReadOnly, // reads the store as it is and changes nothing on disk (the player asked)
    };

    explicit SqlitePreferenceStore(std::filesystem::path file, Access access = Access::ReadWrite);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // The store kFileName inside dir (normally rc::dataDirectory()).
    static std::unique_ptr<SqlitePreferenceStore> inDirectory(const std::filesystem::path& dir,
                                                              Access access = Access::ReadWrite);

    PreferenceLoad load() override;
    bool isOpen() const override;
    PreferenceWrite write(const PreferenceEntries& entries) override;
    void checkpoint() override;
    bool readOnly() const override { return access_ == Access::ReadOnly; }

    const std::filesystem::path& file() const { return file_; }

    struct Connection; // the open database and its prepared statements (defined in the .cpp)

private:
    std::filesystem::path file_;
    Access access_;
    std::unique_ptr<Connection> db_;
};

} // namespace rc
