#include "platform/prefs/SqlitePreferenceStore.h"

#include "platform/files/ReadFile.h"
#include "platform/prefs/StoreFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rc {

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;

    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* stamp = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* selectAll = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* s : {begin, upsert, stamp, commit, rollback, selectAll}) {
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
    }
};

namespace {

constexpr std::int32_t kApplicationId = 0x52437479; // "RCty"
constexpr int kFormat = 1;
// Far beyond what a store of integers grows to.
constexpr std::size_t kMaxStoreBytes = 64u << 20;
// A log is checked in memory up to this length (some 30,000 writes in one scene); a longer one
// is left to SQLite, which applies it unchecked, as it would any log.
constexpr std::size_t kMaxCheckedLogBytes = 256u << 20;

// Every transaction of the game's moves the stamp on.
constexpr const char* kMoveStamp = "UPDATE store SET generation = generation + 1";
// Makes a store of the game's in an empty database, or completes one saved before stores had a
// stamp.
const std::string kMakeStore =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store (id INTEGER NOT NULL, generation INTEGER NOT NULL);"
    "INSERT INTO store SELECT random(), 0 WHERE NOT EXISTS (SELECT 1 FROM store);"
    "PRAGMA application_id = " +
    std::to_string(kApplicationId) + "; PRAGMA user_version = " + std::to_string(kFormat) + ";" +
    kMoveStamp + ";";
constexpr const char* kUpsert = "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM preferences";

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string at -O2.
std::string quoted(const fs::path& p) {
    std::string text(1, '"');
    text += p.string();
    text += '"';
    return text;
}

std::string quotedList(const std::vector<fs::path>& paths) {
    std::string text;
    for (const fs::path& p : paths) {
        text += (text.empty() ? "" : ", ") + quoted(p);
    }
    return text;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool regular(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// The companions SQLite keeps beside a store file, by their suffix.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames from to `to` unless `to` is taken: RENAME_NOREPLACE where the file system has it, a
// check before otherwise.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (present(to)) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves files aside, untouched: each to the name `aside` makes from it and a tag, the tag being
// "<what>-<timestamp>" with "-1", "-2", ... added until no name of the set is taken.
using AsideName = fs::path (*)(const fs::path& store, const fs::path& file, const std::string& tag);

bool moveAside(const fs::path& store, const std::vector<fs::path>& files, AsideName aside,
               const std::string& what, std::vector<fs::path>& moved, std::string& error) {
    const std::string stamp = what + "-" + timestamp();
    for (int n = 0; n < 1000; ++n) {
        const std::string tag = n == 0 ? stamp : stamp + "-" + std::to_string(n);
        bool free = true;
        for (const fs::path& f : files) {
            free = free && !present(aside(store, f, tag));
        }
        if (!free) {
            continue;
        }
        moved.clear();
        for (const fs::path& f : files) {
            const fs::path to = aside(store, f, tag);
            if (int failed = renameNoReplace(f, to); failed != 0) {
                error = quoted(f) + " cannot be moved aside (" + std::strerror(failed) + ")";
                return false;
            }
            moved.push_back(to);
        }
        return true;
    }
    error = "too many earlier copies beside " + quoted(store);
    return false;
}

// A stray companion on its own: prefs.sqlite-wal.stray-<stamp>.
fs::path strayName(const fs::path&, const fs::path& file, const std::string& tag) {
    return withSuffix(file, "." + tag);
}

// A damaged store keeps its companions beside it, so that the set opens as it was found:
// prefs.sqlite.damaged-<stamp> and prefs.sqlite.damaged-<stamp>-wal.
fs::path damagedName(const fs::path& store, const fs::path& file, const std::string& tag) {
    const fs::path base = withSuffix(store, "." + tag);
    const std::string name = file.filename().string();
    const std::string storeName = store.filename().string();
    return withSuffix(base, name.substr(storeName.size()));
}

std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) {
            text += ": ";
            text += detail;
        }
    }
    return text;
}

// Runs sql and keeps the first column of its first row in first (when asked).
int run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    bool seen = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && !seen) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
        }
        seen = true;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// One step of a prepared statement that returns no rows, ready to run again.
int stepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Folds the store's whole log into the file and starts a new log, at a moment when no frame is
// played (start-up, a scene load): the fold copies pages and syncs both files, and the first
// write to a new log syncs its header, milliseconds each. The game's writes in between are plain
// appends to the log, which wait for nothing. Nothing is lost when the fold cannot finish (a full
// disk): the log keeps every write until the next one.
void foldAndStartOver(sqlite3* db) {
    const std::string stampOnly = std::string("BEGIN IMMEDIATE;") + kMoveStamp + ";COMMIT";
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, stampOnly.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

int readAll(sqlite3_stmt* select, PreferenceLoad& out) {
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(text ? text : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        sqlite3_int64 value = sqlite3_column_int64(select, 1);
        if (sqlite3_column_type(select, 1) != SQLITE_INTEGER || value < INT32_MIN ||
            value > INT32_MAX) {
            out.repairs.push_back("stored value of \"" + key +
                                  "\" is not a 32-bit integer; it reads as its default");
            continue;
        }
        out.entries.emplace_back(std::move(key), static_cast<std::int32_t>(value));
    }
    sqlite3_reset(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// ---- judging a store in memory ----

enum class Verdict {
    Sound,
    Damaged, // a store of the game's that does not read whole: salvaged
    Foreign, // not a store of the game's at all: moved aside as it is
    Newer,   // written by a later version of the game: read, never changed
};

struct Judgement {
    Verdict verdict = Verdict::Sound;
    std::string why; // a phrase after the file's name
    PreferenceLoad read;
};

// Reads a store image as SQLite would read the file with its log, without opening either: the
// bytes are handed to SQLite as an in-memory, read-only database.
Judgement judge(storefile::Image& image) {
    Judgement j;
    sqlite3* db = nullptr;
    auto fail = [&](Verdict v, std::string why) {
        j.verdict = v;
        j.why = std::move(why);
        j.read = {};
    };
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(image.bytes.data()),
                                 static_cast<sqlite3_int64>(image.bytes.size()),
                                 static_cast<sqlite3_int64>(image.bytes.size()),
                                 SQLITE_DESERIALIZE_READONLY);
    }
    std::string applicationId;
    std::string format;
    std::string check;
    if (rc == SQLITE_OK) {
        rc = run(db, "PRAGMA application_id", &applicationId);
    }
    if (rc == SQLITE_OK) {
        rc = run(db, "PRAGMA user_version", &format);
    }
    if (rc != SQLITE_OK) {
        fail(Verdict::Damaged, "is damaged (" + describe(db, rc) + ")");
    } else if (applicationId != "0" && applicationId != std::to_string(kApplicationId)) {
        fail(Verdict::Foreign,
             "is not a store of robot-city's (its application id is " + applicationId + ")");
    } else if ((rc = run(db, "PRAGMA quick_check", &check)) != SQLITE_OK || check != "ok") {
        fail(Verdict::Damaged,
             "fails SQLite's quick check (" + (rc != SQLITE_OK ? describe(db, rc) : check) + ")");
    } else {
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
        if (rc != SQLITE_OK) {
            // A database without the table, or with one of another shape.
            fail(applicationId == "0" ? Verdict::Foreign : Verdict::Damaged,
                 "is not a preference store (" + describe(db, rc) + ")");
        } else if ((rc = readAll(select, j.read)) != SQLITE_OK) {
            fail(Verdict::Damaged, "is damaged (" + describe(db, rc) + ")");
        }
        sqlite3_finalize(select);
        if (j.verdict == Verdict::Sound && std::atoll(format.c_str()) > kFormat) {
            j.verdict = Verdict::Newer; // its rows still read as ours do
            j.why = "was saved by a later version of robot-city (format " + format +
                    "); this version only reads it";
        }
    }
    sqlite3_close(db);
    return j;
}

// What a store file's first bytes say against it; empty when they could start a store.
std::string headerProblem(const std::string& bytes) {
    if (bytes.empty()) {
        return "is empty (0 bytes)";
    }
    if (bytes.size() < 100) {
        return "is too short to be a store (" + std::to_string(bytes.size()) + " bytes)";
    }
    if (bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) {
        return "is not an SQLite database";
    }
    if (storefile::pageSize(bytes) == 0) {
        return "has an invalid page size";
    }
    return {};
}

// Why the store cannot be written; empty when it can.
std::string writeBlocker(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (access(dir.c_str(), W_OK) != 0) {
        return errno == EROFS ? "the disk is read-only"
                              : "the directory " + quoted(dir) + " cannot be written (" +
                                    std::strerror(errno) + ")";
    }
    if (present(file) && access(file.c_str(), W_OK) != 0) {
        return errno == EROFS ? "the disk is read-only" : "the file is read-only";
    }
    return {};
}

// Opens a store file for writing, its content judged sound just before, and reads it.
std::string openWritable(const fs::path& file, SqlitePreferenceStore::Connection& c,
                         PreferenceLoad& out) {
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        return describe(c.db, rc);
    }
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        return "the file is read-only";
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 2000);

    // Durability trade-off. In WAL mode with synchronous=NORMAL a commit is a write() into the
    // -wal file without an fsync: once write() returns, the change is in the kernel and survives
    // the process being killed or crashing. A power loss or OS crash may drop the last commits
    // (the WAL is synced at checkpoints), but WAL frames are checksummed, so the store never
    // comes back torn. Full fsync per write would cost milliseconds on phones' flash. The log is
    // folded into the file at start-up and scene loads (foldAndStartOver), never by a write in
    // the middle of play. Freed pages are zeroed so that salvage never takes an old row for a
    // live one.
    std::string mode;
    rc = run(c.db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) {
        return describe(c.db, rc);
    }
    if (mode != "wal") {
        return "cannot switch the store to WAL mode (it stays in \"" + mode + "\")";
    }
    for (const char* setting :
         {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0", "PRAGMA secure_delete=ON"}) {
        if ((rc = run(c.db, setting)) != SQLITE_OK) {
            return describe(c.db, rc);
        }
    }
    std::string stamped;
    rc = run(c.db, "SELECT count(*) FROM sqlite_schema WHERE name = 'store'", &stamped);
    if (rc == SQLITE_OK && stamped == "0") {
        // Saved before stores had a stamp.
        rc = sqlite3_exec(c.db, ("BEGIN IMMEDIATE;" + kMakeStore + "COMMIT").c_str(), nullptr,
                          nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        return describe(c.db, rc);
    }
    // Kept prepared for the connection's life: a write is a few binds and steps.
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN IMMEDIATE", &c.begin}, {kUpsert, &c.upsert},      {kMoveStamp, &c.stamp},
        {"COMMIT", &c.commit},         {"ROLLBACK", &c.rollback}, {kSelectAll, &c.selectAll}};
    for (auto [sql, stmt] : statements) {
        rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            return describe(c.db, rc);
        }
    }
    PreferenceLoad read;
    rc = readAll(c.selectAll, read);
    if (rc != SQLITE_OK) {
        return describe(c.db, rc);
    }
    // At start-up, not in a frame: a log left by a killed run is folded in, and the game's first
    // write goes to a log that is already started.
    foldAndStartOver(c.db);
    out.entries = std::move(read.entries);
    out.repairs.insert(out.repairs.end(), read.repairs.begin(), read.repairs.end());
    return {};
}

// A new store is made under a temporary name, with its first entries, and renamed into place
// once complete. Killed half-way, it leaves only that temporary file and its companions, which
// the next start removes.
fs::path creationName(const fs::path& file) {
    return withSuffix(file, ".creating");
}

void removeInterruptedCreation(const fs::path& file) {
    std::error_code ec;
    const fs::path temp = creationName(file);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(withSuffix(temp, suffix), ec);
    }
}

// Empty when the store is in place; otherwise why it could not be made.
std::string createStore(const fs::path& file, const PreferenceEntries& entries) {
    const fs::path temp = creationName(file);
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    int rc =
        sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        rc = run(db, "PRAGMA journal_mode=WAL");
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, ("BEGIN IMMEDIATE;" + kMakeStore).c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
    }
    for (auto it = entries.begin(); rc == SQLITE_OK && it != entries.end(); ++it) {
        sqlite3_bind_text(upsert, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, it->second);
        rc = stepOnce(upsert);
    }
    if (rc == SQLITE_OK) {
        rc = run(db, "COMMIT");
    }
    std::string why = rc == SQLITE_OK ? "" : describe(db, rc);
    sqlite3_finalize(upsert);
    // Closing the last connection checkpoints the WAL into the file and removes it.
    if (sqlite3_close(db) != SQLITE_OK && why.empty()) {
        why = "cannot close " + quoted(temp);
    }
    std::error_code ec;
    if (why.empty()) {
        fs::rename(temp, file, ec);
        why = ec ? "cannot rename " + quoted(temp) + " (" + ec.message() + ")" : "";
    }
    if (!why.empty()) {
        removeInterruptedCreation(file);
    }
    return why;
}

// The store file and its log as found, before anything opened them.
struct Found {
    bool store = false;
    std::string unreadable; // why the file cannot even be read: not damage, nothing is moved
    std::string damage;     // why the file cannot be a store
    std::string bytes;
    std::string log; // the -wal, when it continues the file
    std::vector<fs::path> companions;
    std::vector<fs::path> strays;      // companions that do not belong to the file
    std::vector<std::string> strayWhy; // one phrase per reason
};

Found look(const fs::path& file) {
    Found f;
    for (const char* suffix : kCompanions) {
        if (present(withSuffix(file, suffix))) {
            f.companions.push_back(withSuffix(file, suffix));
        }
    }
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    f.store = fs::exists(status);
    if (!f.store) {
        if (!f.companions.empty()) {
            f.strays = f.companions;
            f.strayWhy.push_back("companion files without a store");
        }
        return f;
    }
    if (fs::is_directory(status)) {
        f.damage = "is a directory, not a store";
        return f;
    }
    if (!fs::is_regular_file(status)) {
        f.damage = "is not a regular file";
        return f;
    }
    if (access(file.c_str(), R_OK) != 0) {
        f.unreadable = std::string("cannot be read (") + std::strerror(errno) + ")";
        return f;
    }
    if (std::string why = readWholeFile(file, kMaxStoreBytes, f.bytes); !why.empty()) {
        f.damage = why;
        return f;
    }
    f.damage = headerProblem(f.bytes);

    const fs::path wal = withSuffix(file, "-wal");
    const fs::path shm = withSuffix(file, "-shm");
    const fs::path journal = withSuffix(file, "-journal");
    if (present(wal)) {
        const bool unchecked = regular(wal) && fs::file_size(wal, ec) > kMaxCheckedLogBytes;
        std::string bytes;
        std::string mismatch = unchecked ? "" : readWholeFile(wal, kMaxCheckedLogBytes, bytes);
        if (!unchecked && mismatch.empty() && f.damage.empty()) {
            mismatch = storefile::logMismatch(f.bytes, bytes);
        }
        if (mismatch.empty()) {
            f.log = std::move(bytes);
        } else if (f.damage.empty()) {
            f.strays.push_back(wal);
            f.strayWhy.push_back("a write-ahead log that " + mismatch);
            if (present(shm)) {
                f.strays.push_back(shm); // the index of that log
            }
        }
    } else if (present(shm) && f.damage.empty()) {
        f.strays.push_back(shm);
        f.strayWhy.push_back("a -shm index without its write-ahead log");
    }
    if (present(shm) && !regular(shm) && f.damage.empty() && f.strays.empty()) {
        f.strays.push_back(shm);
        f.strayWhy.push_back("a -shm index that is not a regular file");
    }
    if (present(journal) && f.damage.empty()) {
        f.strays.push_back(journal);
        f.strayWhy.push_back("a rollback journal, which the game's stores never have");
    }
    return f;
}

std::string joined(const std::vector<std::string>& phrases) {
    std::string text;
    for (const std::string& p : phrases) {
        text += (text.empty() ? "" : " and ") + p;
    }
    return text;
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, Access access)
    : file_(std::move(file)), access_(access) {}
SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::inDirectory(const fs::path& dir,
                                                                          Access access) {
    return std::make_unique<SqlitePreferenceStore>(dir / kFileName, access);
}

bool SqlitePreferenceStore::isOpen() const {
    return db_ != nullptr;
}

PreferenceLoad SqlitePreferenceStore::load() {
    PreferenceLoad out;
    if (db_) {
        int rc = readAll(db_->selectAll, out);
        if (rc != SQLITE_OK) {
            out.error = describe(db_->db, rc);
            db_.reset();
        }
        return out;
    }

    const std::string blocker =
        access_ == Access::ReadOnly ? "this run only reads the saves" : writeBlocker(file_);
    const bool writable = blocker.empty();
    if (writable) {
        removeInterruptedCreation(file_);
    }
    Found found = look(file_);
    if (!found.unreadable.empty()) {
        out.error = quoted(file_) + " " + found.unreadable;
        return out;
    }
    if (!found.strays.empty() && writable) {
        std::vector<fs::path> moved;
        std::string error;
        const std::string what = quoted(file_) + ": found " + joined(found.strayWhy);
        if (!moveAside(file_, found.strays, strayName, "stray", moved, error)) {
            out.error = what + ", and " + error;
            return out;
        }
        out.repairs.push_back(what + "; moved " + quotedList(found.strays) + " aside to " +
                              quotedList(moved) +
                              (found.store ? ", untouched; the store opens as it was"
                                           : ", untouched; starting a new store"));
    }

    storefile::Image image = storefile::applyLog(found.bytes, found.log);
    Judgement judged;
    std::string damage = found.damage;
    if (found.store && damage.empty()) {
        if (image.bytes.size() % image.pageSize != 0) {
            damage = "is truncated (" + std::to_string(image.bytes.size()) + " bytes)";
        } else {
            judged = judge(image);
            damage = judged.verdict == Verdict::Sound ? "" : judged.why;
        }
    }
    // A store of the game's whose pages do not all read: its rows are worth salvaging.
    const bool salvageable =
        !damage.empty() && judged.verdict != Verdict::Foreign && judged.verdict != Verdict::Newer;
    if (!writable || judged.verdict == Verdict::Newer) {
        // Read as it is; nothing on disk changes.
        out.error =
            quoted(file_) +
            (damage.empty() ? ": " + blocker : " " + damage + (writable ? "" : "; " + blocker));
        if (salvageable) {
            out.entries = storefile::salvage(image).entries;
        } else {
            out.entries = std::move(judged.read.entries);
            out.repairs.insert(out.repairs.end(), judged.read.repairs.begin(),
                               judged.read.repairs.end());
        }
        return out;
    }

    if (!damage.empty()) {
        std::vector<fs::path> files = {file_};
        files.insert(files.end(), found.companions.begin(), found.companions.end());
        std::vector<fs::path> moved;
        std::string error;
        const std::string what = "the store " + quoted(file_) + " " + damage;
        if (!moveAside(file_, files, damagedName, "damaged", moved, error)) {
            out.error = what + ", and " + error;
            return out;
        }
        std::string saved;
        if (salvageable) {
            const storefile::Salvage salvage = storefile::salvage(image);
            judged.read.entries = salvage.entries;
            saved = salvage.entries.empty()
                        ? "; nothing in it could be read"
                        : "; kept the " + std::to_string(salvage.entries.size()) +
                              " values that still read";
            if (salvage.skippedValues > 0) {
                saved += " (" + std::to_string(salvage.skippedValues) +
                         " stored values were not 32-bit integers)";
            }
        }
        out.repairs.push_back(what + saved + "; starting a fresh store; the damaged files are at " +
                              quotedList(moved));
    }
    if (!present(file_)) {
        // What the new store starts with: nothing, or the rows salvaged from the damaged one.
        if (std::string why = createStore(file_, judged.read.entries); !why.empty()) {
            out.error = "cannot make the store " + quoted(file_) + " (" + why + ")";
            out.unsaved = std::move(judged.read.entries);
            return out;
        }
    }
    auto c = std::make_unique<Connection>();
    if (std::string why = openWritable(file_, *c, out); !why.empty()) {
        out.error = quoted(file_) + ": " + why;
        out.entries = std::move(judged.read.entries);
        return out;
    }
    db_ = std::move(c);
    return out;
}

PreferenceWrite SqlitePreferenceStore::write(const PreferenceEntries& entries) {
    if (!db_) {
        return {false, quoted(file_) + " is not open"};
    }
    Connection& c = *db_;
    int rc = stepOnce(c.begin);
    for (auto it = entries.begin(); rc == SQLITE_OK && it != entries.end(); ++it) {
        // The key is bound, never spliced into SQL.
        sqlite3_bind_text(c.upsert, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(c.upsert, 2, it->second);
        rc = stepOnce(c.upsert);
        sqlite3_clear_bindings(c.upsert);
    }
    if (rc == SQLITE_OK) {
        rc = stepOnce(c.stamp);
    }
    if (rc == SQLITE_OK) {
        rc = stepOnce(c.commit);
    }
    if (rc == SQLITE_OK) {
        return {true, {}};
    }
    PreferenceWrite failed{false, quoted(file_) + ": " + describe(c.db, rc)};
    if (sqlite3_get_autocommit(c.db) == 0) {
        stepOnce(c.rollback);
    }
    // A full disk is retried on this connection; anything else starts over on the next write,
    // and the reopen runs every check again.
    if ((rc & 0xff) != SQLITE_FULL) {
        db_.reset();
    }
    return failed;
}

void SqlitePreferenceStore::checkpoint() {
    if (db_) {
        foldAndStartOver(db_->db);
    }
}

} // namespace rc
