// The SQLite store: values outlive the process, a kill never loses a returned write, damaged
// files are set aside, and an unwritable directory does not stop play.

#include "tests/platform/prefs/PrefsFixture.h"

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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace rc::test {
namespace {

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
            run->setInt(key, value ^ 1); // overwritten just below
            run->setInt(key, value);
        }
        EXPECT_EQ(run.errorCount(), 0u) << run.errors();
    }
    PrefsRun again(dir.path());
    for (const auto& [key, value] : entries) {
        EXPECT_EQ(again->getInt(key, 42), value) << key;
    }
    EXPECT_FALSE(again->hasKey("Level2"));
    EXPECT_EQ(again.errorCount(), 0u) << again.errors();
}

TEST(SqliteStore, ValuesWrittenByAnotherProcessAreRead) {
    TempDir dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            PrefsRun run(dir.path());
            run->setInt("Score", 1234);
            run->setInt("Level3", 1);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    PrefsRun run(dir.path());
    EXPECT_EQ(run->getInt("Score", 0), 1234);
    EXPECT_EQ(run->getInt("Level3", 0), 1);
}

// A child writes "Key<i>" = 7i and then "Seq" = i, reporting i through a pipe after both
// returned. It is killed at a random point; every reported write must be in the store.
TEST(SqliteStore, KilledWriterLosesNoReturnedWrite) {
    std::mt19937 rng(20261223);
    for (int round = 0; round < 20; ++round) {
        TempDir dir;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PrefsRun run(dir.path());
            for (std::int32_t i = 1; i < 1000000; ++i) {
                run->setInt("Key" + std::to_string(i), 7 * i);
                run->setInt("Seq", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) {
                    break;
                }
            }
            _exit(0);
        }
        close(fds[1]);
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
            while (pending.size() >= sizeof(std::int32_t)) {
                std::int32_t i;
                std::memcpy(&i, pending.data(), sizeof i);
                pending.erase(0, sizeof i);
                reported.push_back(i);
            }
            if (!killed && reported.size() >= killAfter) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        ASSERT_FALSE(reported.empty());

        PrefsRun after(dir.path());
        EXPECT_EQ(after.errorCount(), 0u) << after.errors();
        EXPECT_GE(after->getInt("Seq", 0), reported.back()) << "round " << round;
        for (std::int32_t i : reported) {
            ASSERT_EQ(after->getInt("Key" + std::to_string(i), -1), 7 * i)
                << "round " << round << ", write " << i;
        }
    }
}

// ---- damaged stores ----

const std::string kStore = SqlitePreferenceStore::kFileName;

// A store big enough to span several pages, closed cleanly (no -wal left).
void makeStore(const fs::path& dir, int keys = 300) {
    PrefsRun run(dir);
    run->setInt("Score", 42);
    for (int i = 0; i < keys; ++i) {
        run->setInt("Robot_" + std::to_string(i) + std::string(40, 'x'), i);
    }
}

std::string garbage(std::size_t n) {
    std::mt19937 rng(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng());
    }
    return bytes;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir)> damage;
    std::vector<std::string> setAside; // names that must be moved away, contents intact
    bool keepsValues;                  // the store itself was fine and must still read 42
};

const DamageCase kDamage[] = {
    {"truncated mid-page",
     [](const fs::path& d) {
         makeStore(d);
         fs::resize_file(d / kStore, 5000);
     },
     {kStore},
     false},
    {"truncated at a page boundary",
     [](const fs::path& d) {
         makeStore(d);
         fs::resize_file(d / kStore, fs::file_size(d / kStore) / 2 / 4096 * 4096);
     },
     {kStore},
     false},
    {"too short for a header",
     [](const fs::path& d) { writeFile(d / kStore, "SQLite"); },
     {kStore},
     false},
    {"garbage", [](const fs::path& d) { writeFile(d / kStore, garbage(8192)); }, {kStore}, false},
    {"a text file",
     [](const fs::path& d) { writeFile(d / kStore, "Score=100\nLevel1=1\n"); },
     {kStore},
     false},
    {"a directory in its place",
     [](const fs::path& d) {
         fs::create_directory(d / kStore);
         writeFile(d / kStore / "inside", "kept");
     },
     {kStore},
     false},
    {"flipped bytes in its pages",
     [](const fs::path& d) {
         makeStore(d);
         std::string bytes = readFile(d / kStore);
         for (std::size_t page = 1; page * 4096 < bytes.size(); ++page) {
             for (std::size_t i = 0; i < 12; ++i) {
                 bytes[page * 4096 + i] = static_cast<char>(bytes[page * 4096 + i] ^ 0x5a);
             }
         }
         writeFile(d / kStore, bytes);
     },
     {kStore},
     false},
    {"-wal and -shm without a store",
     [](const fs::path& d) {
         writeFile(d / (kStore + "-wal"), garbage(4096));
         writeFile(d / (kStore + "-shm"), garbage(32768));
     },
     {kStore + "-wal", kStore + "-shm"},
     false},
    {"a foreign -wal beside a good store",
     [](const fs::path& d) {
         makeStore(d, 1);
         writeFile(d / (kStore + "-wal"), garbage(4096));
     },
     {kStore + "-wal"},
     true},
    {"a rollback journal beside a WAL store",
     [](const fs::path& d) {
         makeStore(d, 1);
         writeFile(d / (kStore + "-journal"), garbage(1024));
     },
     {kStore + "-journal"},
     true},
};

// The copy of name that was moved aside, or an empty path.
fs::path asideCopy(const fs::path& dir, const std::string& name) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string file = entry.path().filename().string();
        if (file.rfind(name + ".damaged-", 0) == 0) {
            return entry.path();
        }
    }
    return {};
}

TEST(SqliteStore, DamagedFilesAreSetAsideAndAFreshStoreStarted) {
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.damage(dir.path());
        std::map<std::string, std::string> before;
        for (const std::string& name : c.setAside) {
            before[name] = fs::is_directory(dir / name) ? "<dir>" : readFile(dir / name);
        }
        {
            PrefsRun run(dir.path());
            EXPECT_GE(run.errorCount(), 1u);
            EXPECT_NE(run.errors().find((dir / kStore).string()), std::string::npos)
                << run.errors();
            for (const std::string& name : c.setAside) {
                fs::path copy = asideCopy(dir.path(), name);
                ASSERT_FALSE(copy.empty()) << name << " was not set aside";
                EXPECT_EQ(fs::is_directory(copy) ? "<dir>" : readFile(copy), before[name]);
            }
            EXPECT_EQ(run->getInt("Score", -1), c.keepsValues ? 42 : -1);
            run->setInt("Score", 7);
            EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
        }
        PrefsRun again(dir.path());
        EXPECT_EQ(again.errorCount(), 0u) << again.errors();
        EXPECT_EQ(again->getInt("Score", -1), 7);
    }
}

TEST(SqliteStore, EmptyFileIsANewStore) {
    TempDir dir;
    writeFile(dir / kStore, "");
    PrefsRun run(dir.path());
    EXPECT_EQ(run.errorCount(), 0u) << run.errors();
    run->setInt("Tutorial", 1);
    EXPECT_EQ(run->unsavedCount(), 0u);
    EXPECT_TRUE(asideCopy(dir.path(), kStore).empty());
}

TEST(SqliteStore, SecondDamageOnTheSameSecondGetsItsOwnName) {
    TempDir dir;
    writeFile(dir / kStore, "first");
    { PrefsRun run(dir.path()); }
    fs::remove(dir / kStore);
    writeFile(dir / kStore, "second");
    { PrefsRun run(dir.path()); }
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
            copies.push_back(readFile(entry.path()));
        }
    }
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"first", "second"}));
}

TEST(SqliteStore, StoredValueThatIsNotAnIntReadsAsDefault) {
    TempDir dir;
    makeStore(dir.path(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / kStore).c_str(), &db), SQLITE_OK);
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
    EXPECT_EQ(run.errorCount(), 2u) << run.errors();
}

// ---- a data directory that cannot be written ----

// Runs body in a child process (limits set there stay there), as an unprivileged user when
// asked (root ignores directory permissions). The child's failures fail the test.
void runInChild(bool unprivileged, const std::function<void()>& body) {
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        body();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot drop root privileges";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's part failed (see above)";
}

TEST(SqliteStore, ReadOnlyDirectoryIsReportedOnceAndPlayGoesOn) {
    runInChild(true, [] {
        TempDir dir;
        {
            PrefsRun first(dir.path());
            first->setInt("Score", 7);
        }
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        {
            PrefsRun run(dir.path());
            EXPECT_EQ(run->getInt("Score", 0), 7); // still read
            run->setInt("Score", 8);
            run->setInt("Level1", 1);
            EXPECT_EQ(run.errorCount(), 1u) << run.errors();
            EXPECT_EQ(run->getInt("Score", 0), 8);
            EXPECT_EQ(run->unsavedCount(), 2u);

            ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
            run->setInt("Tutorial", 1);
            EXPECT_EQ(run->unsavedCount(), 0u);
            EXPECT_EQ(run.errorCount(), 1u) << run.errors();
        }
        PrefsRun later(dir.path());
        EXPECT_EQ(later->getInt("Score", 0), 8);
        EXPECT_EQ(later->getInt("Level1", 0), 1);
        EXPECT_EQ(later->getInt("Tutorial", 0), 1);
    });
}

TEST(SqliteStore, MissingReadOnlyDirectoryStartsInMemory) {
    runInChild(true, [] {
        TempDir dir;
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        PrefsRun run(dir.path());
        run->setInt("Score", 3);
        EXPECT_EQ(run.errorCount(), 1u) << run.errors();
        EXPECT_EQ(run->getInt("Score", 0), 3);
        EXPECT_FALSE(fs::exists(dir / kStore));
    });
}

TEST(SqliteStore, ReadOnlyStoreFileIsReportedOnceAndPlayGoesOn) {
    runInChild(true, [] {
        TempDir dir;
        makeStore(dir.path(), 0);
        ASSERT_EQ(chmod((dir / kStore).c_str(), 0444), 0);
        {
            PrefsRun run(dir.path());
            EXPECT_EQ(run->getInt("Score", 0), 42);
            run->setInt("Score", 43);
            run->setInt("Level1", 1);
            EXPECT_EQ(run.errorCount(), 1u) << run.errors();
            EXPECT_EQ(run->getInt("Score", 0), 43);
            EXPECT_TRUE(asideCopy(dir.path(), kStore).empty())
                << "a read-only store is not damaged";

            ASSERT_EQ(chmod((dir / kStore).c_str(), 0644), 0);
            run->setInt("Tutorial", 1);
            EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
        }
        PrefsRun later(dir.path());
        EXPECT_EQ(later->getInt("Score", 0), 43);
        EXPECT_EQ(later->getInt("Level1", 0), 1);
    });
}

// A real small file system: filled up, then remounted read-only. Needs a private mount
// namespace (root or user namespaces); skipped where mounting is not allowed.
TEST(SqliteStore, FullAndReadOnlyFileSystemAreReportedOnceAndCaughtUp) {
    runInChild(false, [] {
        TempDir dir;
        const char* mountPoint = dir.path().c_str();
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("rc-prefs", mountPoint, "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            rmdir(mountPoint);
            _exit(77);
        }
        int coins = 0;
        {
            PrefsRun run(dir.path());
            run->setInt("Score", 42);
            ASSERT_EQ(run->unsavedCount(), 0u) << run.errors();
            {
                std::ofstream filler(dir / "filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
                       filler.flush()) {
                }
            }
            while (run->unsavedCount() == 0 && coins < 10000) {
                run->setInt("Coins", ++coins);
            }
            ASSERT_GT(run->unsavedCount(), 0u) << "the disk never filled";
            run->setInt("Level1", 1);
            EXPECT_EQ(run.errorCount(), 1u) << run.errors();
            EXPECT_EQ(run->getInt("Coins", 0), coins);
            EXPECT_TRUE(asideCopy(dir.path(), kStore).empty()) << "a full disk is not damage";

            // How many writes the full disk held back depends on where SQLite's pages ran out.
            const std::size_t kept = run->unsavedCount();
            fs::remove(dir / "filler");
            run->setInt("Tutorial", 1);
            EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
            EXPECT_TRUE(run.log.contains("preferences: writing works again; saved " + std::to_string(kept + 1) +
                                         " kept value(s)"));
        }
        ASSERT_EQ(mount(nullptr, mountPoint, nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        {
            PrefsRun run(dir.path());
            EXPECT_EQ(run->getInt("Coins", 0), coins);
            EXPECT_EQ(run->getInt("Tutorial", 0), 1);
            run->setInt("Score", 50);
            run->setInt("Level2", 1);
            EXPECT_EQ(run.errorCount(), 1u) << run.errors();
            EXPECT_EQ(run->getInt("Score", 0), 50);

            ASSERT_EQ(mount(nullptr, mountPoint, nullptr, MS_REMOUNT, "size=256k"), 0)
                << std::strerror(errno);
            run->setInt("Level3", 1);
            EXPECT_EQ(run->unsavedCount(), 0u) << run.errors();
        }
        {
            PrefsRun later(dir.path());
            EXPECT_EQ(later.errorCount(), 0u) << later.errors();
            EXPECT_EQ(later->getInt("Score", 0), 50);
            EXPECT_EQ(later->getInt("Level1", 0), 1);
            EXPECT_EQ(later->getInt("Level2", 0), 1);
        }
        umount2(mountPoint, MNT_DETACH);
    });
}

TEST(SqliteStore, FullDiskIsReportedOnceAndCaughtUpLater) {
    runInChild(false, [] {
        TempDir dir;
        makeStore(dir.path(), 0);
        PrefsRun run(dir.path());
        // A file-size limit stands in for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit roomy = limit;
        limit.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        int written = 0;
        while (run->unsavedCount() == 0 && written < 10000) {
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

} // namespace
} // namespace rc::test
