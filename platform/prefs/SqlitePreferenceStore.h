#pragma once
// The game's save data: one SQLite file of (key, value) rows.
//
// Opening checks the file before trusting it. Anything that is not a sound store of ours (a
// truncated file, garbage, a text file, a directory in its place, pages that fail SQLite's quick
// check, -wal/-shm/-journal files that do not belong to it) is moved aside under a timestamped
// name such as prefs.sqlite.damaged-20261223-061500, reported, and a fresh store is started.
// Nothing is overwritten or deleted. An empty file is a new store.

#include "platform/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace rc {

class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // The store kFileName inside dir (normally rc::dataDirectory()).
    static std::unique_ptr<SqlitePreferenceStore> inDirectory(const std::filesystem::path& dir);

    PreferenceLoad load() override;
    bool isOpen() const override;
    PreferenceWrite write(const std::string& key, std::int32_t value) override;

    const std::filesystem::path& file() const { return file_; }

    struct Connection; // the open database and its prepared statements (defined in the .cpp)

private:
    std::filesystem::path file_;
    std::unique_ptr<Connection> db_;
};

} // namespace rc
