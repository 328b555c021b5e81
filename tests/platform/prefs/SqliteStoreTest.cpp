// The SQLite store: values outlive the process, a kill never loses a returned write, files that
// do not belong are set aside untouched, a damaged store keeps what still reads, and a disk that
// cannot be written does not stop play or lose what it held back.

#include "tests/platform/prefs/PrefsFixture.h"

#include "platform/prefs/DataDirectoryLock.h"
#include "platform/prefs/StoreFile.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace rc::test {
namespace {

// Puts a temporary directory into a chosen state, opens the preference store on it, and checks the
// values read, the errors logged and the files left on disk. State passes from one run to the next
// through the directory alone, so a run must be closed or killed before the next one opens. The
// kStrays and kDamage tables each drive one test: an entry builds the files, snapshot() records
// them, the store opens, and setAside() maps moved files back to their old names for a whole
// comparison. Cases that change permissions, mounts or process limits run their body through
// runInChild. The last test covers the directory lock that keeps a second game out.
const std::string kStore = SqlitePreferenceStore::kFileName;
const std::string kWal = kStore + "-wal";
const std::string kShm = kStore + "-shm";

// The padding makes a key 47 to 50 bytes long for i below 10000, so a few hundred rows already
// spread over several pages and damage to one page leaves others to read.
std::string robotKey(int i) {
    return "Robot_" + std::to_string(i) + std::string(40, 'x');
}

// A store of "Score" = 42 and `keys` robot keys (robotKey(i) = i), closed cleanly: no -wal left.
void makeStore(const fs::path& dir, int keys = 300) {
    PrefsRun run(dir);
    // Groups the writes instead of storing each by itself. Declared after run, so it is destroyed
    // first and the group ends while the store is still open.
    Preferences::Group all(run.prefs.get());
    run->setInt("Score", 42);
    for (int i = 0; i < keys; ++i) {
        run->setInt(robotKey(i), i);
    }
}

// The seed fixes the bytes, so a case damages a store in the same way on each run. Different seeds
// give different bytes, which lets a comparison notice two garbage files that were swapped.
std::string garbage(std::size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng());
    }
    return bytes;
}

void copyFile(const fs::path& from, const fs::path& to) {
    writeFile(to, readFile(from));
}

// The page size that the offsets and size checks below assume. Pages are numbered from 1, so page
// n starts at byte (n - 1) * 4096: page 3 at 8192.
constexpr std::size_t kPage = 4096;

// The numbers of the store file's pages that are leaves of the preference table (index b-tree
// leaves, type 10), for damaging one on purpose.
std::vector<std::size_t> leafPages(const std::string& bytes) {
    std::vector<std::size_t> leaves;
    // Starts at page 2 because page 1 begins with the 100-byte database header, so its first byte
    // is not a b-tree page type. The bound leaves out an incomplete last page.
    for (std::size_t n = 2; n * kPage <= bytes.size(); ++n) {
        if (bytes[(n - 1) * kPage] == 10) {
            leaves.push_back(n);
        }
    }
    return leaves;
}

void overwritePage(const fs::path& file, std::size_t n, unsigned seed = 3) {
    std::string bytes = readFile(file);
    // Replaces exactly one page with as many bytes, so the file keeps its length and the other
    // pages keep their places. The damage then shows in the content, not in the size.
    bytes.replace((n - 1) * kPage, kPage, garbage(kPage, seed));
    writeFile(file, bytes);
}

// File sets by name and bytes compare whole; a failure names the files, not their bytes.
using Files = std::map<std::string, std::string>;
std::string names(const Files& files) {
    std::string text;
    for (const auto& [name, bytes] : files) {
        text += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    }
    return text.empty() ? "none" : text;
}
// A macro, so a failure is reported at the line of the test that used it. When the check fails,
// both arguments are evaluated again for the message, so a call such as setAside(dir) reads the
// directory a second time.
#define EXPECT_SAME_FILES(found, expected)                                                         \
    EXPECT_TRUE((found) == (expected))                                                             \
        << "found " << names(found) << "\nexpected " << names(expected)

// Every file of dir by name, with its bytes ("<dir>" for a directory).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Does not descend into directories: one counts as the same as another of its name, whatever
    // it holds.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] =
            entry.is_directory() ? "<dir>" : readFile(entry.path());
    }
    return files;
}

// The files set aside since `before`, by the name they had: a stray keeps its name with
// ".stray-<stamp>"; a damaged store and its companions move to "prefs.sqlite.damaged-<stamp>"
// with the companion's suffix.
std::map<std::string, std::string> setAside(const fs::path& dir) {
    // Keyed by the old name, so two files set aside under one old name would leave a single entry
    // here. A test that expects two copies has to look through snapshot() itself.
    std::map<std::string, std::string> moved;
    for (const auto& [name, bytes] : snapshot(dir)) {
        if (auto at = name.find(".stray-"); at != std::string::npos) {
            moved[name.substr(0, at)] = bytes;
        } else if (name.rfind(kStore + ".damaged-", 0) == 0) {
            // The 9 is the length of ".damaged-", leaving the stamp and a possible suffix. For
            // "123-456-wal" the first character that is neither digit nor hyphen is the "w" at 8,
            // so substr(7) gives "-wal" with its hyphen. With a bare stamp nothing is found and
            // the entry is the store itself.
            const std::string rest = name.substr(kStore.size() + 9);
            const auto suffix = rest.find_first_not_of("0123456789-");
            moved[kStore + (suffix == std::string::npos ? "" : rest.substr(suffix - 1))] = bytes;
        }
    }
    return moved;
}

TEST(SqliteStore, ValuesSurviveReopening) {
    // Extremes, near-miss keys and keys SQL would choke on if they were spliced into a query.
    const std::pair<std::string, int> entries[] = {{"Score", INT_MAX},
                                                   {"score", INT_MIN},
                                                   {"Level1", 1},
                                                   {"Level10", 0},
                                                   {"CurrentItemInPlay", -1},
                                                   {"it's", 3},
                                                   {"'); DROP TABLE preferences; --", 4},
                                                   {"Robot \"Ultra\" ⚙", 5}};
    TempDir dir;
    {
        PrefsRun run(dir.path());
        for (const auto& [key, value] : entries) {
            // Flipping the lowest bit always gives a different number, INT_MAX becoming 2147483646
            // and 0 becoming 1, so the next line really has to replace a stored value.
            run->setInt(key, value ^ 1); // overwritten just below
            run->setInt(key, value);
        }
        EXPECT_EQ(run.errorCount(), 0u) << run.errors();
    }
    PrefsRun again(dir.path());
    for (const auto& [key, value] : entries) {
        // None of the entries has the value 42, so a key that was lost or mixed up with a near
        // miss cannot pass by way of the default.
        EXPECT_EQ(again->getInt(key, 42), value) << key;
    }
    EXPECT_FALSE(again->hasKey("Level2"));
    EXPECT_EQ(again.errorCount(), 0u) << again.errors();
}

TEST(SqliteStore, TheStoreIsMarkedAsTheGamesAndStamped) {
    TempDir dir;
    makeStore(dir.path(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / kStore).c_str(), &db), SQLITE_OK);
    std::vector<std::string> found;
    // Each statement yields a single row with a single column, so one step reads the whole answer.
    // The store is opened with plain SQLite here, to see the marks as they are on disk.
    for (const char* sql : {"PRAGMA application_id", "PRAGMA user_version",
                            "SELECT count(*) FROM store", "SELECT generation > 0 FROM store"}) {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sql;
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // into a string first.
        found.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    // After the id come the version, 1, then exactly one row in the store table, and 1 for true:
    // its generation is above zero.
    EXPECT_EQ(found, (std::vector<std::string>{"1380152441", "1", "1", "1"}));
}

// A child writes "Key<i>" = 7i and then "Seq" = i, reporting i through a pipe after both
// returned. It is killed at a random point; every reported write must be in the store.
TEST(SqliteStore, KilledWriterLosesNoReturnedWrite) {
    std::mt19937 rng(20261223);
    for (int round = 0; round < 20; ++round) {
        TempDir dir;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Forks before this round opens a store, so no SQLite connection is carried across the
        // fork. The child opens its own.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PrefsRun run(dir.path());
            for (std::int32_t i = 1; i < 1000000; ++i) {
                run->setInt("Key" + std::to_string(i), 7 * i);
                run->setInt("Seq", i);
                // The report goes out after both setInt calls have returned, so a number in the
                // pipe stands for two writes that the store has accepted.
                if (write(fds[1], &i, sizeof i) != sizeof i) {
                    break;
                }
            }
            // _exit runs no destructors, so the child does not tear down its copy of the parent's
            // objects, the TempDir among them.
            _exit(0);
        }
        // The parent must give up its own write end. While any copy is open, read() does not
        // report the end of the pipe, and the loop below would wait forever after the child is
        // dead.
        close(fds[1]);
        // Drawn in the parent from a fixed seed, so the 20 thresholds repeat from run to run. The
        // exact moment of the kill still varies with timing.
        const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(1, 400)(rng);
        std::vector<std::int32_t> reported;
        std::string pending;
        bool killed = false;
        char buffer[4096];
        for (;;) {
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            // A read may end in the middle of a number. With 10 bytes pending, two numbers are
            // taken and the last 2 bytes wait for the next read.
            while (pending.size() >= sizeof(std::int32_t)) {
                std::int32_t i;
                std::memcpy(&i, pending.data(), sizeof i);
                pending.erase(0, sizeof i);
                reported.push_back(i);
            }
            // Reading goes on after the kill until the pipe is empty. Numbers the child sent
            // before it died were reported too, so their writes are checked as well.
            if (!killed && reported.size() >= killAfter) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Makes sure that the child was cut off by the signal, and did not leave through _exit
        // after a failed write or at the end of its loop.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        ASSERT_FALSE(reported.empty());

        PrefsRun after(dir.path());
        EXPECT_EQ(after.errorCount(), 0u) << after.errors();
        // At least, not equal: the child may have stored the next number and died before reporting
        // it. With 57 as the last report, a "Seq" of 58 is right too.
        EXPECT_GE(after->getInt("Seq", 0), reported.back()) << "round " << round;
        for (std::int32_t i : reported) {
            ASSERT_EQ(after->getInt("Key" + std::to_string(i), -1), 7 * i)
                << "round " << round << ", write " << i;
        }
    }
}

// A purchase is a group: killed between its two writes, the store holds neither of them.
TEST(SqliteStore, AGroupKilledBetweenItsWritesLeavesNoneOfThem) {
    struct Case {
        const char* name;
        bool endsGroup; // the kill comes after the group ended
        int robot, coins;
    };
    // The purchase costs all 2000 coins. The results allowed are the old pair, no robot and 2000
    // coins, or the new pair, one robot and 0 coins; a mix of the two fails.
    const Case cases[] = {{"killed inside the group", false, 0, 2000},
                          {"killed after the group", true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            PrefsRun run(dir.path());
            run->setInt("Score", 2000);
        }
        // The child inherits whatever is still buffered in stdout, so it is flushed before the
        // fork to keep it from being printed twice.
        std::fflush(stdout);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsRun run(dir.path());
            {
                Preferences::Group purchase(run.prefs.get());
                run->setInt("Robo_Blaze", 1);
                if (!c.endsGroup) {
                    // SIGKILL runs no destructors, so the group never ends and the robot written
                    // just above must not appear in the store.
                    raise(SIGKILL);
                }
                run->setInt("Score", 0);
            }
            // The group has ended but the PrefsRun has not been closed. The purchase must
            // therefore be kept by the end of the group, without help from a clean shutdown.
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        PrefsRun after(dir.path());
        EXPECT_EQ(after.errorCount(), 0u) << after.errors();
        EXPECT_EQ(after->getInt("Robo_Blaze", 0), c.robot);
        EXPECT_EQ(after->getInt("Score", -1), c.coins);
    }
}

// ---- companions that do not belong ----

struct StrayCase {
    const char* name;
    // Builds the files in dir, the directory under test. The second directory is scratch space for
    // a foreign store or a backup.
    std::function<void(const fs::path& dir, const fs::path& other)> make;
    std::vector<std::string> setAside; // moved away untouched (none: the store's own files)
    const char* reason;
    std::map<std::string, int> values; // what the store reads afterwards
};

const StrayCase kStrays[] = {
    {"another store's -wal and -shm",
     [](const fs::path& d, const fs::path& other) {
         makeStore(d, 0);
         // The writer is killed because a clean close would leave no -wal to copy. Its 7 and its
         // "Level1" must not reach the store in d, which still reads 42.
         killedRun(other, [](Preferences& p) {
             p.setInt("Score", 7);
             p.setInt("Level1", 1);
         });
         copyFile(other / kWal, d / kWal);
         copyFile(other / kShm, d / kShm);
     },
     {kWal, kShm},
     "belongs to another store",
     {{"Score", 42}}},
    {"a -wal beside a file restored from a backup",
     [](const fs::path& d, const fs::path& other) {
         makeStore(d, 0);
         copyFile(d / kStore, other / "backup");
         {
             // This run closes cleanly, so the 50 goes into the store file itself. The 60 written
             // next stays in the log, and that log belongs to a file newer than the backup. Once
             // the backup is copied back, neither number may show: the store reads 42 again.
             PrefsRun later(d);
             later->setInt("Score", 50);
         }
         killedRun(d, [](Preferences& p) { p.setInt("Score", 60); });
         copyFile(other / "backup", d / kStore);
     },
     {kWal, kShm},
     "restored from a backup",
     {{"Score", 42}}},
    {"garbage for a -wal",
     [](const fs::path& d, const fs::path&) {
         makeStore(d, 0);
         writeFile(d / kWal, garbage(4096));
     },
     {kWal},
     "is not a write-ahead log",
     {{"Score", 42}}},
    {"a rollback journal",
     [](const fs::path& d, const fs::path&) {
         makeStore(d, 0);
         writeFile(d / (kStore + "-journal"), garbage(1024));
     },
     {kStore + "-journal"},
     "rollback journal",
     {{"Score", 42}}},
    {"a -shm without its -wal",
     [](const fs::path& d, const fs::path&) {
         makeStore(d, 0);
         writeFile(d / kShm, garbage(32768));
     },
     {kShm},
     "without its write-ahead log",
     {{"Score", 42}}},
    {"a -wal and -shm without a store",
     [](const fs::path& d, const fs::path&) {
         // There is no store file in this case, so the test skips its check that the file is
         // unchanged and expects no values from before.
         writeFile(d / kWal, garbage(4096));
         writeFile(d / kShm, garbage(32768));
     },
     {kWal, kShm},
     "without a store",
     {}},
    // The store's own companions: replayed, never moved.
    {"the store's own -wal after a kill",
     [](const fs::path& d, const fs::path&) {
         // Gives the file values that the log does not repeat. Reading robotKey(9) from the file,
         // and 7 rather than 42 for "Score" from the log, shows that both were used.
         makeStore(d, 10);
         killedRun(d, [](Preferences& p) {
             p.setInt("Score", 7);
             p.setInt("Level1", 1);
         });
     },
     {},
     "",
     {{"Score", 7}, {"Level1", 1}, {robotKey(9), 9}}},
    {"the store's own -wal, emptied by a checkpoint",
     [](const fs::path& d, const fs::path&) {
         makeStore(d, 0);
         killedRun(d, [](Preferences& p) {
             p.setInt("Score", 8);
             // Folds the 8 into the store file before the kill, so the log left behind has no
             // value that the file lacks, yet it must still be taken for the store's own.
             p.onSceneLoaded();
         });
     },
     {},
     "",
     {{"Score", 8}}},
};

TEST(SqliteStore, CompanionsThatDoNotBelongAreSetAsideAndTheStoreOpensAsItWas) {
    for (const StrayCase& c : kStrays) {
        SCOPED_TRACE(c.name);
        TempDir dir, other;
        c.make(dir.path(), other.path());
        // Taken before the store opens, because opening is what moves files. The expected contents
        // below come from this copy.
        const auto before = snapshot(dir.path());
        {
            PrefsRun run(dir.path());
            std::map<std::string, std::string> expected;
            for (const std::string& name : c.setAside) {
                expected[name] = before.at(name);
            }
            EXPECT_SAME_FILES(setAside(dir.path()), expected);
            // The store's own companions must be taken in without a word, while strays bring
            // exactly one error, however many files moved.
            if (c.setAside.empty()) {
                EXPECT_EQ(run.errorCount(), 0u) << run.errors();
            } else {
                ASSERT_EQ(run.errorCount(), 1u) << run.errors();
                EXPECT_NE(run.errors().find(c.reason), std::string::npos) << run.errors();
                EXPECT_NE(run.errors().find("untouched"), std::string::npos) << run.errors();
            }
            // Checked before the first write of this run, so a difference here would come from
            // opening alone.
            if (!c.setAside.empty() && before.count(kStore)) {
                EXPECT_TRUE(readFile(dir / kStore) == before.at(kStore)) << "the file was changed";
            }
            for (const auto& [key, value] : c.values) {
                EXPECT_EQ(run->getInt(key, -1), value) << key;
            }
            // "Level1" may be present only in a case that lists it. Anywhere else it would mean
            // that values from a stray log were replayed.
            EXPECT_FALSE(run->hasKey("Level1") && !c.values.count("Level1"));
            // A store that has just had strays moved away must still take writes, and the
            // reopening below checks that the same strays are not reported again.
            run->setInt("Tutorial", 1);
            EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
        }
        PrefsRun again(dir.path());
        EXPECT_EQ(again.errorCount(), 0u) << again.errors();
        EXPECT_EQ(again->getInt("Tutorial", 0), 1);
    }
}

// ---- damaged stores ----

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir)> damage;
    std::vector<std::string> setAside; // the store and the companions that go with it
    const char* reason;
    std::map<std::string, int> kept; // values that must come through
    // A lower bound, since the rows lost depend on how they fell on the pages. The test also
    // checks that the number in the log line matches what can be read.
    int robotsKept;                  // at least this many of the robot keys come through
};

// Enough rows for many leaves. One 4096-byte leaf holds fewer than 100 of them, as 100 keys of at
// least 47 bytes would need 4700, so the cases below with a single bad page allow for 100 lost
// rows.
constexpr int kManyKeys = 3000;

const DamageCase kDamage[] = {
    {"empty", [](const fs::path& d) { writeFile(d / kStore, ""); }, {kStore}, "is empty", {}, 0},
    {"truncated mid-page",
     [](const fs::path& d) {
         makeStore(d);
         // 5000 bytes are one full page and 904 bytes of the second, so the length alone shows
         // that the file was cut.
         fs::resize_file(d / kStore, 5000);
     },
     {kStore},
     "is truncated",
     {},
     0},
    {"truncated at a page boundary",
     [](const fs::path& d) {
         makeStore(d);
         // Integer division rounds half the size down to whole pages: 36864 bytes, or 9 pages,
         // become 16384, or 4 pages. The length looks regular, so the damage has to be found in
         // another way than in the case above.
         fs::resize_file(d / kStore, fs::file_size(d / kStore) / 2 / kPage * kPage);
     },
     {kStore},
     "is damaged",
     {},
     0},
    {"too short for a header",
     [](const fs::path& d) { writeFile(d / kStore, "SQLite"); },
     {kStore},
     "too short",
     {},
     0},
    {"garbage",
     [](const fs::path& d) { writeFile(d / kStore, garbage(8192)); },
     {kStore},
     "not an SQLite database",
     {},
     0},
    {"a text file",
     [](const fs::path& d) { writeFile(d / kStore, std::string(200, '#') + "\nScore=100\n"); },
     {kStore},
     "not an SQLite database",
     {},
     0},
    {"a directory in its place",
     [](const fs::path& d) {
         fs::create_directory(d / kStore);
         writeFile(d / kStore / "inside", "kept");
     },
     {kStore},
     "is a directory",
     {},
     0},
    {"another program's database",
     [](const fs::path& d) {
         sqlite3* db = nullptr;
         sqlite3_open((d / kStore).c_str(), &db);
         // The table and the key have the names the game uses, so they must not be enough to claim
         // the file. The foreign application_id counts; a store that carries no id at all is still
         // accepted, as AStoreSavedBeforeStampsOpensAndGetsOne shows.
         sqlite3_exec(db,
                      "PRAGMA application_id = 7; CREATE TABLE preferences (key TEXT PRIMARY "
                      "KEY, value INTEGER) WITHOUT ROWID; INSERT INTO preferences VALUES "
                      "('Score', 9)",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     {kStore},
     "not a store of robot-city's",
     {},
     0},
    {"one bad leaf among thousands of rows",
     [](const fs::path& d) {
         makeStore(d, kManyKeys);
         const auto leaves = leafPages(readFile(d / kStore));
         overwritePage(d / kStore, leaves[leaves.size() / 2]);
     },
     {kStore},
     "quick check",
     {{"Score", 42}},
     kManyKeys - 100},
    {"its root page bad: the leaves are still found",
     [](const fs::path& d) {
         makeStore(d, kManyKeys);
         // SQLite keeps a table's root at the same page number as the tree grows. With this many
         // rows the root points to the leaves instead of being one, so with it gone they cannot be
         // reached by walking down the tree.
         overwritePage(d / kStore, 2); // the preference table's root, made first
     },
     {kStore},
     "quick check",
     {{"Score", 42}},
     kManyKeys - 100},
    {"a bad page with its -wal and -shm beside it",
     [](const fs::path& d) {
         makeStore(d, kManyKeys);
         killedRun(d, [](Preferences& p) { p.setInt("Score", 77); });
         // A leaf the log does not hold a newer copy of.
         const std::string bytes = readFile(d / kStore);
         for (std::size_t n : leafPages(bytes)) {
             // The log holds the page with "Score" as rewritten for the 77. Had that page been
             // damaged in the file, the log's copy would cover it and no damage would be seen, so
             // the search takes the first leaf without that key.
             if (std::string_view(bytes).substr((n - 1) * kPage, kPage).find("Score") ==
                 std::string_view::npos) {
                 overwritePage(d / kStore, n);
                 break;
             }
         }
     },
     {kStore, kWal, kShm},
     "quick check",
     {{"Score", 77}},
     kManyKeys - 100},
    {"garbage with a -wal and -shm",
     [](const fs::path& d) {
         // The three files get different seeds, so each one set aside can be matched to its own
         // bytes.
         writeFile(d / kStore, garbage(8192));
         writeFile(d / kWal, garbage(4096, 8));
         writeFile(d / kShm, garbage(32768, 9));
     },
     {kStore, kWal, kShm},
     "not an SQLite database",
     {},
     0},
};

TEST(SqliteStore, ADamagedStoreIsSetAsideAsFoundAndWhatStillReadsIsKept) {
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.damage(dir.path());
        const auto before = snapshot(dir.path());
        {
            PrefsRun run(dir.path());
            std::map<std::string, std::string> expected;
            for (const std::string& name : c.setAside) {
                expected[name] = before.at(name);
            }
            EXPECT_SAME_FILES(setAside(dir.path()), expected);
            // One error for the whole event, also when the store and two companions move together.
            // The line must name the store, give the reason and say where the copies went.
            ASSERT_EQ(run.errorCount(), 1u) << run.errors();
            const std::string line = run.errors();
            EXPECT_NE(line.find((dir / kStore).string() + "\" "), std::string::npos) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            EXPECT_NE(line.find("the damaged files are at"), std::string::npos) << line;
            for (const auto& [key, value] : c.kept) {
                EXPECT_EQ(run->getInt(key, -1), value) << key;
            }
            int robots = 0;
            // Asks for the full range in each case, also where fewer keys were written. A lost key
            // may be missing, but one that is present must have its own number: salvage may drop
            // rows, not mix them up.
            for (int i = 0; i < kManyKeys; ++i) {
                const int value = run->getInt(robotKey(i), -1);
                EXPECT_TRUE(value == -1 || value == i) << robotKey(i) << " = " << value;
                robots += value == i;
            }
            EXPECT_GE(robots, c.robotsKept);
            if (c.robotsKept > 0) {
                // The count in the message covers the robots and "Score" together. With 2930
                // robots read back, the line must say that it kept 2931 values.
                EXPECT_NE(line.find("kept the " + std::to_string(robots + int(c.kept.size())) +
                                    " values that still read"),
                          std::string::npos)
                    << line;
            }
            run->setInt("Tutorial", 1);
            EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
        }
        // What was salvaged is in the fresh store, which opens cleanly.
        PrefsRun again(dir.path());
        EXPECT_EQ(again.errorCount(), 0u) << again.errors();
        EXPECT_EQ(again->getInt("Tutorial", 0), 1);
        for (const auto& [key, value] : c.kept) {
            EXPECT_EQ(again->getInt(key, -1), value) << key;
        }
    }
}

TEST(SqliteStore, SecondDamageOnTheSameSecondGetsItsOwnName) {
    TempDir dir;
    writeFile(dir / kStore, "first");
    { PrefsRun run(dir.path()); }
    // The first run left a fresh store under this name. It is removed so that the second file can
    // take its place, while the copy already set aside stays.
    fs::remove(dir / kStore);
    writeFile(dir / kStore, "second");
    { PrefsRun run(dir.path()); }
    std::vector<std::string> copies;
    // Goes through snapshot(), since setAside() would give both copies the same old name and keep
    // one.
    for (const auto& [name, bytes] : snapshot(dir.path())) {
        if (name.find(".damaged-") != std::string::npos) {
            copies.push_back(bytes);
        }
    }
    // The files come in the order of their names, which need not be the order in which they were
    // set aside.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"first", "second"}));
}

TEST(SqliteStore, StoredValueThatIsNotAnIntReadsAsDefault) {
    TempDir dir;
    makeStore(dir.path(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / kStore).c_str(), &db), SQLITE_OK);
    // Written with plain SQLite because setInt takes only ints. "yes" stays text in the column,
    // and 4294967296 is 2^32: cut down to 32 bits it would read as 0, which the expected default
    // of -1 would expose.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO preferences VALUES ('Level1', 'yes'), "
                           "('Level2', 4294967296), ('Level3', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    PrefsRun run(dir.path());
    EXPECT_EQ(run->getInt("Level1", -1), -1);
    EXPECT_EQ(run->getInt("Level2", -1), -1);
    EXPECT_EQ(run->getInt("Level3", -1), 1);
    EXPECT_EQ(run->getInt("Score", -1), 42);
    // One error for each of the two bad values. The good ones beside them read normally, and the
    // store is not treated as damaged.
    EXPECT_EQ(run.errorCount(), 2u) << run.errors();
}

TEST(SqliteStore, AStoreSavedBeforeStampsOpensAndGetsOne) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / kStore).c_str(), &db), SQLITE_OK);
    // Builds a store with just the preferences table: no application_id, no user_version and no
    // store table. Opening it must raise no error and keep its rows.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE preferences (key TEXT NOT NULL "
                           "PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID; INSERT INTO "
                           "preferences VALUES ('Score', 900), ('Robo_Blaze', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        PrefsRun run(dir.path());
        EXPECT_EQ(run.errorCount(), 0u) << run.errors();
        EXPECT_EQ(run->getInt("Score", 0), 900);
        run->setInt("Score", 901);
    }
    PrefsRun again(dir.path());
    EXPECT_EQ(again.errorCount(), 0u) << again.errors();
    EXPECT_EQ(again->getInt("Score", 0), 901);
    EXPECT_EQ(again->getInt("Robo_Blaze", 0), 1);
}

TEST(SqliteStore, AStoreOfALaterVersionIsReadAndLeftAsItIs) {
    TempDir dir;
    makeStore(dir.path(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / kStore).c_str(), &db), SQLITE_OK);
    // One above the version that the game stamps, which TheStoreIsMarkedAsTheGamesAndStamped finds
    // to be 1.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto before = snapshot(dir.path());
    {
        PrefsRun run(dir.path());
        EXPECT_EQ(run->getInt("Score", 0), 42);
        run->setInt("Score", 1);
        // Reading and the refused write together give a single error, not one each.
        EXPECT_EQ(run.errorCount(), 1u) << run.errors();
        EXPECT_NE(run.errors().find("later version"), std::string::npos) << run.errors();
    }
    // Compared after the run has closed, so neither the refused value nor a leftover companion
    // file may remain.
    EXPECT_SAME_FILES(snapshot(dir.path()), before);
}

// ---- writes and checkpoints ----

// "Score" as the store file holds it on its own, without its log.
int scoreInFile(const fs::path& dir) {
    for (const auto& [key, value] :
         storefile::salvage(storefile::applyLog(readFile(dir / kStore), {})).entries) {
        if (key == "Score") {
            return value;
        }
    }
    return -1;
}

TEST(SqliteStore, WritesGoToTheLogAndSceneLoadsFoldItIn) {
    TempDir dir;
    PrefsRun run(dir.path());
    for (int i = 0; i < 300; ++i) {
        run->setInt("Score", i);
    }
    run->onSceneLoaded();
    EXPECT_EQ(scoreInFile(dir.path()), 299);
    // Started over at the scene load: the new log holds only its first transaction.
    EXPECT_LT(fs::file_size(dir / kWal), 2 * kPage);

    // However long play goes on, no write folds the log in: that would stall its frame.
    for (int i = 0; i < 2000; ++i) {
        run->setInt("Score", 1000 + i);
    }
    // The run is now at 2999 while the file still says 299, so all the later writes are in the
    // log. At one page or more per write, the log must have grown past 2000 pages.
    EXPECT_EQ(scoreInFile(dir.path()), 299);
    EXPECT_GT(fs::file_size(dir / kWal), 2000 * kPage);
    // Closes the store while run is still in scope, so that the next PrefsRun does not open the
    // directory beside it.
    run.prefs.reset();
    PrefsRun again(dir.path());
    EXPECT_EQ(again->getInt("Score", 0), 2999);
    EXPECT_EQ(again.errorCount(), 0u) << again.errors();
}

// ---- a data directory that cannot be written ----

struct ReadOnlyCase {
    const char* name;
    bool storeExists;
    const char* protect; // chmod 0555 on the directory, or 0444 on the store file
};

TEST(SqliteStore, AStoreThatCannotBeWrittenIsReadAsItIsAndCaughtUpLater) {
    const ReadOnlyCase cases[] = {{"read-only store file", true, "file"},
                                  {"read-only directory", true, "dir"},
                                  {"read-only directory without a store", false, "dir"}};
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        runInChild(true, [&c] {
            TempDir dir;
            if (c.storeExists) {
                makeStore(dir.path(), 0);
            }
            const fs::path protectedPath =
                std::string(c.protect) == "dir" ? dir.path() : dir / kStore;
            // Without write permission on the directory no file can be created in it, not even a
            // -wal. Without it on the store file, the directory still takes new files but the
            // store cannot change.
            ASSERT_EQ(chmod(protectedPath.c_str(), std::string(c.protect) == "dir" ? 0555 : 0444),
                      0);
            const auto before = snapshot(dir.path());
            {
                PrefsRun run(dir.path());
                EXPECT_EQ(run->getInt("Score", 0), c.storeExists ? 42 : 0);
                run->setInt("Score", 43);
                for (int i = 0; i < 50; ++i) {
                    run->setInt("Level" + std::to_string(i), 1);
                }
                // 51 writes fail and the player's log gets one error, not one for each.
                EXPECT_EQ(run.errorCount(), 1u) << run.errors();
                EXPECT_EQ(run->getInt("Score", 0), 43);
                // getInt gives the value held in memory, savedInt the one on disk. They differ
                // while writing fails, and with no store on disk there is no saved value at all.
                EXPECT_EQ(run->savedInt("Score"),
                          c.storeExists ? std::optional<int>(42) : std::optional<int>());
                // "Score" and the 50 levels. Keys are counted, not attempts.
                EXPECT_EQ(run->unsavedCount(), 51u);
                // Nothing on disk changed: no -wal or -shm, nothing set aside.
                EXPECT_SAME_FILES(snapshot(dir.path()), before);

                ASSERT_EQ(
                    chmod(protectedPath.c_str(), std::string(c.protect) == "dir" ? 0755 : 0644), 0);
                // An ordinary write is enough to try again. It carries the 51 waiting values with
                // it, so the message speaks of 52.
                run->setInt("Tutorial", 1);
                EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
                EXPECT_EQ(run.errorCount(), 1u) << run.errors();
                EXPECT_TRUE(
                    run.log.contains("preferences: writing works again; saved 52 kept value(s)"));
            }
            PrefsRun later(dir.path());
            EXPECT_EQ(later.errorCount(), 0u) << later.errors();
            EXPECT_EQ(later->getInt("Score", 0), 43);
            EXPECT_EQ(later->getInt("Level49", 0), 1);
            EXPECT_EQ(later->getInt("Tutorial", 0), 1);
        });
    }
}

TEST(SqliteStore, ARunThatOnlyReadsChangesNothingAndSaysWhatItDidNotSave) {
    TempDir dir;
    killedRun(dir.path(), [](Preferences& p) { p.setInt("Score", 5); });
    const auto before = snapshot(dir.path());
    Trace trace;
    Log log(trace);
    log.setEcho(false);
    {
        // Put together by hand instead of through PrefsRun, in order to open the store with
        // read-only access.
        Preferences prefs(
            SqlitePreferenceStore::inDirectory(dir.path(), SqlitePreferenceStore::Access::ReadOnly),
            trace, log);
        EXPECT_EQ(prefs.getInt("Score", 0), 5); // the killed game's last write, from its log
        prefs.setInt("Score", 6);
        EXPECT_EQ(prefs.finish(), "preferences: this run only read the saves; not saved: "
                                  "\"Score\" = 6");
    }
    // Not saving is what was asked for in such a run, so nothing may be logged above Info.
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
    // The log that the killed writer left is still there and has not been folded in, although its
    // value was read.
    EXPECT_SAME_FILES(snapshot(dir.path()), before);
}

// A real small file system, filled up. Needs a private mount namespace (root or user
// namespaces); skipped where mounting is not allowed.
void onSmallDisk(const std::function<void(const fs::path& dir)>& body) {
    runInChild(false, [&body] {
        TempDir dir;
        const char* mountPoint = dir.path().c_str();
        // The order matters: first a mount namespace for this process, then private propagation
        // for everything under "/", then the mount. Without the second step the small disk could
        // still spread to the namespace it came from.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("rc-prefs", mountPoint, "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            // Leaves the child before the body runs, so nothing is tested where one of the three
            // calls is refused.
            _exit(77);
        }
        body(dir.path());
        // Detached before the TempDir goes out of scope, because a directory that is still a mount
        // point cannot be removed. MNT_DETACH works even if something in it is still open.
        umount2(mountPoint, MNT_DETACH);
    });
}

void fillDisk(const fs::path& dir) {
    std::ofstream filler(dir / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Flushes after each block, so a full disk shows at once as a failed stream and ends the loop.
    // Otherwise the block could sit in the stream's buffer and the failure would come later.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
}

TEST(SqliteStore, AFullDiskKeepsValuesAndSavesThemAllWhenSpaceComesBack) {
    struct Case {
        const char* name;
        bool storeFirst; // the store exists before the disk fills
    };
    for (const Case& c : {Case{"a store in use", true}, Case{"a new store", false}}) {
        SCOPED_TRACE(c.name);
        onSmallDisk([&c](const fs::path& dir) {
            {
                std::unique_ptr<PrefsRun> run;
                if (c.storeFirst) {
                    run = std::make_unique<PrefsRun>(dir);
                    run->prefs->setInt("Score", 42);
                    ASSERT_EQ(run->prefs->unsavedCount(), 0u) << run->errors();
                    fillDisk(dir);
                    // The log still has room for a few writes; then the disk is full.
                    for (int i = 0; run->prefs->unsavedCount() == 0 && i < 10000; ++i) {
                        run->prefs->setInt("Coins", i);
                    }
                } else {
                    fillDisk(dir);
                    run = std::make_unique<PrefsRun>(dir);
                }
                // Many keys wait; each alone would need pages of its own.
                for (int i = 0; i < 60; ++i) {
                    run->prefs->setInt("Level" + std::to_string(i), i);
                }
                EXPECT_EQ(run->errorCount(), 1u) << run->errors();
                // At least the 60 levels wait, and in the first case a "Coins" value may wait as
                // well. The exact number is kept to compare with the message after recovery.
                const std::size_t kept = run->prefs->unsavedCount();
                EXPECT_GE(kept, 60u);
                EXPECT_TRUE(setAside(dir).empty()) << "a full disk is not damage";
                // At the end of a run, the values that could not be saved are named.
                EXPECT_NE(run->prefs->finish().find("\"Level59\" = 59"), std::string::npos);

                fs::remove(dir / "filler");
                // A scene load also tries again, so the waiting values are saved without a new
                // write. None is added, hence the message must name exactly the kept count.
                run->prefs->onSceneLoaded();
                EXPECT_EQ(run->prefs->unsavedCount(), 0u) << run->errors();
                EXPECT_TRUE(run->log.contains("preferences: writing works again; saved " +
                                              std::to_string(kept) + " kept value(s)"))
                    << run->errors();
            }
            PrefsRun later(dir);
            EXPECT_EQ(later.errorCount(), 0u) << later.errors();
            EXPECT_EQ(later->getInt("Level59", 0), 59);
            EXPECT_EQ(later->getInt("Score", 0), c.storeFirst ? 42 : 0);
        });
    }
}

TEST(SqliteStore, ARemountedReadOnlyDiskIsReadAndCaughtUpWhenWritableAgain) {
    onSmallDisk([](const fs::path& dir) {
        makeStore(dir, 0);
        // The store was closed cleanly just before. A file system with a file open for writing
        // refuses to turn read-only.
        ASSERT_EQ(mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        {
            PrefsRun run(dir);
            EXPECT_EQ(run->getInt("Score", 0), 42);
            run->setInt("Score", 50);
            run->setInt("Level2", 1);
            EXPECT_EQ(run.errorCount(), 1u) << run.errors();
            EXPECT_NE(run.errors().find("read-only"), std::string::npos) << run.errors();

            // Made writable while the run is still open. The store has to notice this at its next
            // write, without being reopened.
            ASSERT_EQ(mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT, "size=256k"), 0)
                << std::strerror(errno);
            run->setInt("Level3", 1);
            EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
        }
        PrefsRun later(dir);
        EXPECT_EQ(later.errorCount(), 0u) << later.errors();
        EXPECT_EQ(later->getInt("Score", 0), 50);
        EXPECT_EQ(later->getInt("Level2", 0), 1);
    });
}

TEST(SqliteStore, AFileSizeLimitIsCaughtUpLater) {
    // Runs in a child because the signal setting and the size limit hold for the whole process and
    // would reach the tests that follow.
    runInChild(false, [] {
        TempDir dir;
        makeStore(dir.path(), 0);
        PrefsRun run(dir.path());
        // A file-size limit stands in for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Kept in order to restore the limit. Only the soft limit is lowered, which a process may
        // raise again up to its hard limit without privileges.
        const rlimit roomy = limit;
        limit.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        int written = 0;
        while (run->unsavedCount() == 0 && written < 10000) {
            // The long key uses up the 64 KiB sooner. The counter also goes up for the write that
            // failed, so written - 1 names the first value held back, and the last check looks for
            // that one.
            run->setInt("Robot_" + std::to_string(written) + std::string(200, 'y'), written);
            ++written;
        }
        ASSERT_GT(run->unsavedCount(), 0u) << "the limit never bit";
        run->setInt("Score", 99);
        EXPECT_EQ(run.errorCount(), 1u) << run.errors();
        EXPECT_EQ(run->getInt("Score", 0), 99);

        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &roomy), 0);
        run->setInt("Tutorial", 1);
        EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
        run.prefs.reset();

        PrefsRun later(dir.path());
        EXPECT_EQ(later.errorCount(), 0u) << later.errors();
        EXPECT_EQ(later->getInt("Score", 0), 99);
        EXPECT_EQ(later->getInt("Robot_" + std::to_string(written - 1) + std::string(200, 'y'), -1),
                  written - 1);
    });
}

// ---- one game per data directory ----

TEST(DataDirectoryLock, ASecondGameIsToldWhichProcessHoldsTheDirectory) {
    TempDir dir;
    std::string error;
    auto first = DataDirectoryLock::acquire(dir.path(), error);
    ASSERT_TRUE(first && first->locked()) << error;
    // Asked for by the same process, and still refused, so a lock that belongs to the process as a
    // whole would not do. The message names this process because it is the holder.
    auto second = DataDirectoryLock::acquire(dir.path(), error);
    EXPECT_FALSE(second);
    EXPECT_EQ(error, "the data directory " + dir.path().string() +
                         " is in use by robot-city, process " + std::to_string(getpid()));
    first.reset();
    error.clear();
    // The lock taken here is a temporary and is released at the end of the statement, which leaves
    // the directory free for the child below.
    EXPECT_TRUE(DataDirectoryLock::acquire(dir.path(), error)) << error;

    // A killed game holds nothing.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string ignored;
        auto held = DataDirectoryLock::acquire(dir.path(), ignored);
        // Dies while holding the lock, with no destructor run, so the release has to come from the
        // system when the process ends.
        raise(SIGKILL);
    }
    int status = 0;
    // Waits for the child to be gone before asking again; until then it could still hold the lock.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(DataDirectoryLock::acquire(dir.path(), error)) << error;
}

} // namespace
} // namespace rc::test
