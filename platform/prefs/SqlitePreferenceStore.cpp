#include "platform/prefs/SqlitePreferenceStore.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rc {

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* selectAll = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(selectAll);
        sqlite3_close(db);
    }
};

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS preferences ("
                                "key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL"
                                ") WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM preferences";

// The companions SQLite keeps beside the store file.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

fs::path companion(const fs::path& file, const char* suffix) {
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

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// Reads up to n bytes from the start of a file; fewer when it is shorter.
std::string readPrefix(const fs::path& p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames from to "<from>.damaged-<stamp>" (with "-1", "-2", ... when taken). Never replaces
// an existing file: RENAME_NOREPLACE where the file system has it, a check before otherwise.
bool moveAside(const fs::path& from, const std::string& stamp, fs::path& to, std::string& error) {
    for (int n = 0; n < 1000; ++n) {
        to = from;
        to += ".damaged-";
        to += stamp;
        if (n > 0) {
            to += '-';
            to += std::to_string(n);
        }
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno == EINVAL || errno == ENOSYS) {
            std::error_code ec;
            if (fs::exists(to, ec)) {
                continue;
            }
            if (std::rename(from.c_str(), to.c_str()) == 0) {
                return true;
            }
        }
        error = std::strerror(errno);
        return false;
    }
    error = "too many earlier damaged copies";
    return false;
}

struct Inspection {
    std::string damaged;          // why the store file itself cannot be trusted
    std::vector<fs::path> strays; // companions that do not belong to it
    std::string strayReason;
};

// Looks at the store file and its companions before SQLite touches them: SQLite would happily
// replay a foreign -wal or roll back a foreign -journal into our file.
Inspection inspect(const fs::path& file) {
    Inspection result;
    std::error_code ec;
    fs::file_status status = fs::symlink_status(file, ec);
    bool present = fs::exists(status);
    bool empty = true;
    std::uint32_t pageSize = 0;
    bool walMode = false;
    if (present && fs::is_directory(status)) {
        result.damaged = "is a directory, not a store";
        return result;
    }
    if (present && !fs::is_regular_file(status)) {
        result.damaged = "is not a regular file";
        return result;
    }
    if (present) {
        std::uintmax_t size = fs::file_size(file, ec);
        if (ec) {
            result.damaged = "cannot be examined (" + ec.message() + ")";
            return result;
        }
        empty = size == 0;
        if (!empty) {
            std::string head = readPrefix(file, 100);
            const auto* h = reinterpret_cast<const unsigned char*>(head.data());
            if (head.size() < 100) {
                result.damaged = "is too short to be a store (" + std::to_string(size) + " bytes)";
                return result;
            }
            if (std::memcmp(head.data(), "SQLite format 3", 16) != 0) {
                result.damaged = "is not an SQLite database";
                return result;
            }
            pageSize = bigEndian(h + 16, 2);
            if (pageSize == 1) {
                pageSize = 65536;
            }
            if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
                result.damaged = "has an invalid page size";
                return result;
            }
            std::uint32_t pages = bigEndian(h + 28, 4);
            bool pagesValid = bigEndian(h + 92, 4) == bigEndian(h + 24, 4);
            // A checkpoint cut short (a full disk) leaves the file shorter than its header says
            // while the -wal still holds every page; SQLite recovers that, and its quick check
            // still catches a store that is really torn.
            std::uintmax_t walSize = fs::file_size(companion(file, "-wal"), ec);
            bool walHoldsPages = !ec && walSize >= 32 + 24 + std::uintmax_t{pageSize};
            if (!walHoldsPages &&
                (size % pageSize != 0 || (pagesValid && size < std::uintmax_t{pages} * pageSize))) {
                result.damaged = "is truncated (" + std::to_string(size) + " bytes)";
                return result;
            }
            walMode = h[18] == 2;
        }
    }

    fs::path wal = companion(file, "-wal");
    fs::path shm = companion(file, "-shm");
    fs::path journal = companion(file, "-journal");
    // SQLite gives -wal and -shm the store's permissions when it creates them; ones created
    // while the store was write-protected stay so after it is writable again, and would make
    // every write fail. They are ours: give them the store's permissions back.
    if (access(file.c_str(), W_OK) == 0) {
        for (const fs::path& p : {wal, shm}) {
            if (fs::is_regular_file(fs::symlink_status(p, ec)) && access(p.c_str(), W_OK) != 0) {
                fs::permissions(p, fs::status(file, ec).permissions(), ec);
            }
        }
    }
    bool hasWal = fs::exists(fs::symlink_status(wal, ec));
    bool hasShm = fs::exists(fs::symlink_status(shm, ec));
    bool hasJournal = fs::exists(fs::symlink_status(journal, ec));
    auto stray = [&](std::string reason) {
        result.strayReason = std::move(reason);
        for (const fs::path& p : {wal, shm, journal}) {
            if (fs::exists(fs::symlink_status(p, ec))) {
                result.strays.push_back(p);
            }
        }
    };
    if (empty) {
        if (hasWal || hasShm || hasJournal) {
            stray("journal files left without a store");
        }
        return result;
    }
    if (hasJournal && walMode) {
        stray("a rollback journal, which cannot belong to a WAL store");
        return result;
    }
    if (hasWal) {
        if (!walMode) {
            stray("a WAL file, but the store is not in WAL mode");
            return result;
        }
        if (!fs::is_regular_file(fs::symlink_status(wal, ec))) {
            stray("a WAL that is not a regular file");
            return result;
        }
        std::string head = readPrefix(wal, 32);
        if (!head.empty()) {
            const auto* h = reinterpret_cast<const unsigned char*>(head.data());
            std::uint32_t magic = head.size() == 32 ? bigEndian(h, 4) : 0;
            if ((magic != 0x377f0682 && magic != 0x377f0683) || bigEndian(h + 8, 4) != pageSize) {
                stray("a WAL written for another database");
                return result;
            }
        }
    }
    return result;
}

enum class Verdict { Open, Damaged, Unavailable };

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

Verdict classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Verdict::Damaged
                                                                 : Verdict::Unavailable;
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

// The URI for opening file read-only without locking or a WAL (a read-only directory where
// SQLite cannot create its shared-memory file).
std::string immutableUri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// Best effort when the store cannot be opened for writing: what is in it still counts.
void readWithoutWriting(const fs::path& file, PreferenceLoad& out) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) {
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        SqlitePreferenceStore::Connection c;
        std::string name = pass == 0 ? file.string() : immutableUri(file);
        int flags = SQLITE_OPEN_READONLY | (pass == 0 ? 0 : SQLITE_OPEN_URI);
        if (sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(c.db, kSelectAll, -1, &c.selectAll, nullptr) != SQLITE_OK) {
            continue;
        }
        PreferenceLoad read;
        if (readAll(c.selectAll, read) == SQLITE_OK) {
            out.entries = std::move(read.entries);
            out.repairs.insert(out.repairs.end(), read.repairs.begin(), read.repairs.end());
            return;
        }
    }
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : file_(std::move(file)) {}
SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::inDirectory(const fs::path& dir) {
    return std::make_unique<SqlitePreferenceStore>(dir / kFileName);
}

bool SqlitePreferenceStore::isOpen() const {
    return db_ != nullptr;
}

namespace {

struct Opened {
    Verdict verdict = Verdict::Unavailable;
    std::string why;
};

Opened openConnection(const fs::path& file, SqlitePreferenceStore::Connection& c,
                      PreferenceLoad& out) {
    int rc =
        sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return {classify(rc), describe(c.db, rc)};
    }
    // SQLite quietly opens a write-protected file read-only; every write would then fail.
    // Stopping here, before anything is read, also keeps it from creating -wal and -shm files.
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        return {Verdict::Unavailable, "the file is read-only"};
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 2000);

    // Durability trade-off. In WAL mode with synchronous=NORMAL a commit is a write() into the
    // -wal file without an fsync: once setInt returns, the change is in the kernel and survives
    // the process being killed or crashing. A power loss or OS crash may drop the last commits
    // (the WAL is synced at checkpoints), but WAL frames are checksummed, so the store never
    // comes back torn. Full fsync per write would cost milliseconds on phones' flash.
    std::string mode;
    rc = run(c.db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) {
        return {classify(rc), describe(c.db, rc)};
    }
    if (mode != "wal") {
        return {Verdict::Unavailable, "cannot switch the store to WAL mode (it stays in \"" + mode +
                                          "\"); the directory is probably read-only"};
    }
    rc = run(c.db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) {
        return {classify(rc), describe(c.db, rc)};
    }

    std::string check;
    rc = run(c.db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) {
        return {classify(rc), describe(c.db, rc)};
    }
    if (check != "ok") {
        return {Verdict::Damaged, "fails SQLite's quick check (" + check + ")"};
    }

    rc = run(c.db, kSchema);
    if (rc != SQLITE_OK) {
        return {classify(rc), describe(c.db, rc)};
    }
    // Kept prepared for the connection's life: a write is one bind and one step.
    for (auto [sql, stmt] : {std::pair{kUpsert, &c.upsert}, std::pair{kSelectAll, &c.selectAll}}) {
        rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            // A database with a "preferences" table of some other shape is not ours.
            Verdict v = (rc & 0xff) == SQLITE_ERROR ? Verdict::Damaged : classify(rc);
            std::string why = describe(c.db, rc);
            return {v, v == Verdict::Damaged ? "is not a preference store (" + why + ")" : why};
        }
    }
    PreferenceLoad read;
    rc = readAll(c.selectAll, read);
    if (rc != SQLITE_OK) {
        return {classify(rc), describe(c.db, rc)};
    }
    out.entries = std::move(read.entries);
    out.repairs.insert(out.repairs.end(), read.repairs.begin(), read.repairs.end());
    return {Verdict::Open, {}};
}

// Moves every present path aside; false (with out.error set) when one cannot be moved.
bool setAside(const std::vector<fs::path>& paths, const std::string& stamp, const std::string& what,
              PreferenceLoad& out) {
    for (const fs::path& p : paths) {
        fs::path to;
        std::string error;
        if (!moveAside(p, stamp, to, error)) {
            out.error = what + ", and " + quoted(p) + " cannot be moved aside (" + error +
                        "); leaving it untouched";
            return false;
        }
        out.repairs.push_back(what + "; moved " + quoted(p) + " aside to " + quoted(to));
    }
    return true;
}

std::vector<fs::path> storeAndCompanions(const fs::path& file) {
    std::vector<fs::path> paths;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) {
        paths.push_back(file);
    }
    for (const char* suffix : kCompanions) {
        fs::path p = companion(file, suffix);
        if (fs::exists(fs::symlink_status(p, ec))) {
            paths.push_back(p);
        }
    }
    return paths;
}

// A new store is made under a temporary name and renamed into place once it is complete
// (WAL mode and the schema written). Killed half-way, it leaves only that temporary file and
// its journal, which hold nothing anyone wrote: the next start removes them.
fs::path creationName(const fs::path& file) { return companion(file, ".creating"); }

void removeInterruptedCreation(const fs::path& file) {
    std::error_code ec;
    fs::path temp = creationName(file);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(companion(temp, suffix), ec);
    }
}

void createAtomically(const fs::path& file) {
    fs::path temp = creationName(file);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              run(db, "PRAGMA journal_mode=WAL") == SQLITE_OK && run(db, kSchema) == SQLITE_OK;
    // Closing the last connection checkpoints the WAL into the file and removes it.
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, file, ec);
    }
    if (!ok || ec) {
        // Left for the normal open, which reports why the directory cannot hold a store.
        removeInterruptedCreation(file);
    }
}

} // namespace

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

    const std::string stamp = timestamp();
    removeInterruptedCreation(file_);
    Inspection found = inspect(file_);
    if (!found.damaged.empty()) {
        if (!setAside(storeAndCompanions(file_), stamp,
                      "the store " + quoted(file_) + " " + found.damaged, out)) {
            return out;
        }
        out.repairs.push_back("starting a fresh store at " + quoted(file_));
    } else if (!found.strays.empty()) {
        if (!setAside(found.strays, stamp, quoted(file_) + ": found " + found.strayReason, out)) {
            return out;
        }
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file_, ec))) {
            createAtomically(file_);
        }
        auto c = std::make_unique<Connection>();
        Opened opened = openConnection(file_, *c, out);
        if (opened.verdict == Verdict::Open) {
            db_ = std::move(c);
            return out;
        }
        c.reset(); // closed before its files move
        if (opened.verdict == Verdict::Unavailable || attempt == 1) {
            out.error = quoted(file_) + ": " + opened.why;
            readWithoutWriting(file_, out);
            return out;
        }
        std::string what = opened.why.rfind("fails", 0) == 0 || opened.why.rfind("is ", 0) == 0
                               ? opened.why
                               : "is damaged (" + opened.why + ")";
        if (!setAside(storeAndCompanions(file_), stamp, "the store " + quoted(file_) + " " + what,
                      out)) {
            return out;
        }
        out.repairs.push_back("starting a fresh store at " + quoted(file_));
    }
    return out;
}

PreferenceWrite SqlitePreferenceStore::write(const std::string& key, std::int32_t value) {
    if (!db_) {
        return {false, quoted(file_) + " is not open"};
    }
    sqlite3_stmt* stmt = db_->upsert;
    // The key is bound, never spliced into SQL; no destructor: it outlives the step.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), nullptr);
    sqlite3_bind_int(stmt, 2, value);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
        return {true, {}};
    }
    PreferenceWrite failed{false, quoted(file_) + ": " + describe(db_->db, rc)};
    // Start over on the next write: the reopen runs every check again.
    db_.reset();
    return failed;
}

} // namespace rc
