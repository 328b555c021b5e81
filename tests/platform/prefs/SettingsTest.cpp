/*
 * Runs the settings over real files in a temporary folder: the game's own file underneath, the
 * player's file on top. The tests write the files first and then build a run, since loading and
 * its complaints happen on construction; after that they read values by dotted key and count the
 * log lines. The later tests also change values and open the same files in a second run to see
 * what was saved. The exact line counts matter as much as the values, because a problem must be
 * reported once and must not take the other file down with it.
 */
#include "platform/prefs/Settings.h"

#include "tests/platform/prefs/PrefsFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace rc::test {
namespace {

// The settings log through the log declared above them, so they must be declared last and
// destroyed first.
struct SettingsRun {
    Trace trace;
    Log log{trace};
    std::unique_ptr<Settings> settings;

    SettingsRun(const std::filesystem::path& assets, const std::filesystem::path& user) {
        log.setEcho(false);
        settings = std::make_unique<Settings>(assets, user, log);
    }
    // Returns lines of all levels, not just errors, so that a failed count shows whatever was
    // logged.
    std::string errors() const {
        std::string all;
        for (const auto& line : log.lines()) {
            all += line.text + "\n";
        }
        return all;
    }
};

TEST(Settings, UserFileOverridesKeyByKey) {
    TempDir dir;
    writeFile(dir / "assets.json", R"({
        "store.game": "market://game",
        "share.text": "Play it",
        "ads": {"banner": "unit-1", "rewardAmount": 100},
        "flag": true
    })");
    // The asset file nests the banner under "ads" while this one spells the key with a dot. Both
    // name the same setting, and overriding it leaves its neighbour rewardAmount alone.
    writeFile(dir / "user.json", R"({"share.text": "Mine", "ads.banner": "unit-2"})");
    SettingsRun run(dir / "assets.json", dir / "user.json");
    const Settings& s = *run.settings;

    EXPECT_EQ(s.get("share.text"), "Mine");
    EXPECT_EQ(s.get("ads.banner"), "unit-2");
    EXPECT_EQ(s.get("store.game"), "market://game");
    // Numbers and booleans can be read as text too, in the form the file writes them.
    EXPECT_EQ(s.get("ads.rewardAmount"), "100");
    EXPECT_EQ(s.getInt("ads.rewardAmount", 0), 100);
    EXPECT_EQ(s.get("flag"), "true");
    EXPECT_TRUE(run.log.lines().empty()) << run.errors();
}

TEST(Settings, MissingKeysReadEmptyAndIntsFallBack) {
    TempDir dir;
    writeFile(dir / "assets.json", R"({"links.1": "", "ads.rewardAmount": "lots"})");
    SettingsRun run(dir / "assets.json", dir / "absent.json");
    const Settings& s = *run.settings;

    EXPECT_EQ(s.get("links.2"), "");
    EXPECT_FALSE(s.has("links.2"));
    // An empty value and a missing key both read as "", so has() is the way to tell them apart.
    EXPECT_TRUE(s.has("links.1"));
    // An empty text falls back without a log line, unlike the text "lots" further down; the check
    // for an empty log comes after this call.
    EXPECT_EQ(s.getInt("links.1", 5), 5);
    EXPECT_EQ(s.getInt("ads.missing", 5), 5);
    EXPECT_TRUE(run.log.lines().empty()) << "a missing user file is normal: " << run.errors();

    EXPECT_EQ(s.getInt("ads.rewardAmount", 100), 100);
    // The repeated call is deliberate: it gets the fallback again but must not add a second line.
    EXPECT_EQ(s.getInt("ads.rewardAmount", 100), 100);
    EXPECT_EQ(run.log.lines().size(), 1u) << "a bad integer is reported once: " << run.errors();
}

TEST(Settings, MalformedFileIsNamedWithItsPositionAndTheOtherStillApplies) {
    struct Case {
        const char* name;
        const char* assets;
        const char* user;
        const char* bad;      // which file the error must name
        const char* position; // ":line:column:"
        const char* expectShare;
    };
    const Case cases[] = {
        {"user file", R"({"share.text": "A", "store.game": "G"})",
         "{\n  \"share.text\": \"B\",\n  oops\n}", "user.json", ":3:3:", "A"},
        {"asset file", "{\"share.text\": \"A\",\n\"store.game\": }", R"({"share.text": "B"})",
         "assets.json", ":2:15:", "B"},
        {"not an object", R"(["share.text"])", R"({"share.text": "B"})", "assets.json",
         ":1:1:", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir / "assets.json", c.assets);
        writeFile(dir / "user.json", c.user);
        SettingsRun run(dir / "assets.json", dir / "user.json");
        ASSERT_EQ(run.log.lines().size(), 1u) << run.errors();
        const std::string& line = run.log.lines()[0].text;
        EXPECT_EQ(run.log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find((dir / c.bad).string() + c.position), std::string::npos) << line;
        // A malformed file is dropped whole. In the first case "B" stands before the error and is
        // well formed, yet the result is "A" from the other file.
        EXPECT_EQ(run.settings->get("share.text"), c.expectShare);
    }
}

TEST(Settings, HostileFileIsOneLogLineAndNeverACrash) {
    // Nesting this deep would exhaust the stack of code that calls itself once a level, in
    // parsing, in walking the values or in freeing them.
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "{\"a\":";
    }
    deep += "1" + std::string(100000, '}');
    struct Case {
        const char* name;
        std::string assets;
        // "A" where a single key is refused and the rest of the file is kept (the deep one, the
        // list); empty where the file as a whole cannot be parsed (the overflow, the bad UTF-8).
        const char* share; // what survives of the asset file
        const char* why;
    };
    const Case cases[] = {
        {"100,000 levels deep", R"({"share.text": "A", "deep": )" + deep + "}", "A",
         "\"deep.a.a.a"},
        {"a number too big for a double", R"({"share.text": "A", "ads.rewardAmount": 1e400})", "",
         "number overflow"},
        {"a list", R"({"share.text": "A", "links": [1, 2]})", "A", "\"links\" is a list"},
        {"invalid UTF-8", "{\"share.text\": \"A\xff\"}", "", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir / "assets.json", c.assets);
        writeFile(dir / "user.json", R"({"store.game": "U"})");
        SettingsRun run(dir / "assets.json", dir / "user.json");
        ASSERT_EQ(run.log.lines().size(), 1u) << run.errors();
        const std::string& line = run.log.lines()[0].text;
        EXPECT_NE(line.find((dir / "assets.json").string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        // Spelled out, the deep key would be "deep" and 100,000 times ".a", some 200,000
        // characters in one log line.
        EXPECT_LT(line.size(), 400u) << "a deep key is not spelled out in full";
        EXPECT_EQ(run.settings->get("share.text"), c.share);
        EXPECT_EQ(run.settings->get("store.game"), "U");
    }
}

// The user file is the player's to put anything in: what is not a regular file of a sane size
// is named and skipped at once, and the game's own settings still apply.
TEST(Settings, AUserFileThatIsNoFileIsSkippedAtOnce) {
    TempDir dir;
    writeFile(dir / "assets.json", R"({"share.text": "A"})");
    // Opening a FIFO for reading normally waits until somebody writes to it, and nobody does here,
    // so a loader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Two MiB of valid JSON, so its size is the one reason to refuse it.
    writeFile(dir / "huge.json", "{\"a\": \"" + std::string(2 << 20, 'x') + "\"}");
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir / "fifo", "is a FIFO, not a file"},
        {"/dev/zero", "is a device, not a file"},
        {"/dev/urandom", "is a device, not a file"},
        {dir.path(), "is a directory, not a file"},
        {dir / "huge.json", "is larger than 1 MiB"}};
    for (const auto& [user, why] : cases) {
        SCOPED_TRACE(user.string());
        SettingsRun run(dir / "assets.json", user);
        ASSERT_EQ(run.log.lines().size(), 1u) << run.errors();
        // The whole line is compared, so the wording is part of the contract: the path, the reason
        // and what follows from it.
        EXPECT_EQ(run.log.lines()[0].text,
                  "settings: " + user.string() + " " + why + "; its settings are ignored");
        EXPECT_EQ(run.settings->get("share.text"), "A");
    }
}

TEST(Settings, NumbersThatAreNotIntegersFallBackWithOneLineEach) {
    TempDir dir;
    writeFile(
        dir / "assets.json",
        R"({"a": true, "b": 1.5, "c": 1e3, "d": 2147483648, "e": "12abc", "f": -2147483648})");
    // An empty user path means there is no such file, and that adds no line to the count below.
    SettingsRun run(dir / "assets.json", {});
    // What counts is how the number is written: 1e3 is a whole number but is refused for its form,
    // and "d" is one above the largest 32-bit integer.
    for (const char* key : {"a", "b", "c", "d", "e"}) {
        EXPECT_EQ(run.settings->getInt(key, 7), 7) << key;
        EXPECT_EQ(run.settings->getInt(key, 7), 7) << key;
    }
    // The smallest 32-bit integer still fits, so this read gives the value itself and logs
    // nothing.
    EXPECT_EQ(run.settings->getInt("f", 7), INT32_MIN);
    ASSERT_EQ(run.log.lines().size(), 5u) << run.errors();
    // Lines come in the order of the first failed reads, a to e, so index 3 is "d". The line also
    // names the fallback that was used.
    EXPECT_EQ(run.log.lines()[3].text,
              "settings: \"d\" is \"2147483648\", not a 32-bit integer; using 7");
}

TEST(Settings, ShippedFileHasEveryKeyTheGameReads) {
    const char* source = std::getenv("RC_SOURCE_DIR");
    // This has to stop the test: building a path from a null pointer is undefined.
    ASSERT_NE(source, nullptr);
    SettingsRun run(std::filesystem::path(source) / "assets/settings.json", {});
    EXPECT_TRUE(run.log.lines().empty()) << run.errors();
    std::vector<std::string> keys = {
        "store.game",        "store.developer",          "share.text",    "ads.interstitial",
        "ads.rewardedVideo", "ads.rewardedInterstitial", "ads.banner",    "ads.bigBanner",
        "ads.appId",         "ads.videoGameId",          "ads.rewardKey", "ads.rewardAmount"};
    for (int i : {1, 2, 3, 5, 6, 7, 8}) { // link 4 is store.game
        keys.push_back("links." + std::to_string(i));
    }
    for (const std::string& key : keys) {
        // Presence is what is asked for; a key shipped with an empty value passes.
        EXPECT_TRUE(run.settings->has(key)) << key;
    }
    EXPECT_EQ(run.settings->get("ads.rewardKey"), "Score");
    EXPECT_EQ(run.settings->getInt("ads.rewardAmount", 0), 100);
}

} // namespace
} // namespace rc::test

namespace rc::test {
namespace {

// The player's changes go into their own file at once (made, with its folder, if missing; a
// link of theirs written through), and everything else that file says stays; the game's own
// values are never copied into it, and a reset goes back to them.
TEST(Settings, PlayerChangesAreSavedBesideTheRestOfTheUserFile) {
    TempDir dir;
    writeFile(dir / "assets.json", R"({"share.text": "A", "bindings": {"jump": "Space"}})");
    writeFile(dir / "mine.json",
              R"({"share.text": "Mine", "store": {"game": "G"}, "bindings": {"fire": ["J"]}})");
    std::filesystem::create_directories(dir / "linked");
    std::filesystem::create_symlink(dir / "mine.json", dir / "linked" / "settings.json");
    // The first path has neither file nor folder yet. The second is a link to a file that already
    // has content, which must be kept.
    const std::filesystem::path users[] = {dir / "new" / "settings.json",
                                           dir / "linked" / "settings.json"};
    for (const std::filesystem::path& user : users) {
        SCOPED_TRACE(user.string());
        {
            // This run lives in its own block and is gone before the next one opens the file, so
            // what is read back below can only come from the disk.
            SettingsRun run(dir / "assets.json", user);
            Settings& s = *run.settings;
            const std::uint64_t before = s.revision();
            EXPECT_EQ(s.setNumber("audio.music", 0.3), "");
            EXPECT_EQ(s.setBool("window.fullscreen", true), "");
            EXPECT_EQ(s.setTexts("bindings.jump", {"K", "L"}), "");
            // Each successful change raises the revision by one. The test compares with the number
            // it started from and assumes nothing about that number.
            EXPECT_EQ(s.revision(), before + 3);
            EXPECT_TRUE(run.log.lines().empty()) << run.errors();
        }
        SettingsRun again(dir / "assets.json", user);
        Settings& s = *again.settings;
        // Compared exactly: the number has to be written with enough digits to read back as the
        // same double.
        EXPECT_EQ(s.getNumber("audio.music"), 0.3);
        EXPECT_EQ(s.get("window.fullscreen"), "true");
        EXPECT_EQ(s.getTexts("bindings.jump"), (std::vector<std::string>{"K", "L"}));
        // Read before the reset, while the changed bindings are still in the file.
        const std::string file = readFile(user);
        EXPECT_EQ(file.find("\"A\""), std::string::npos) << "the game's own value copied:\n" << file;
        // Resetting a group removes all the player's keys under it. The jump key goes back to the
        // game's value, a single text read as a list of one; the fire key exists in no asset file
        // and so has no value left.
        EXPECT_EQ(s.reset("bindings"), "");
        EXPECT_EQ(s.getTexts("bindings.jump"), std::vector<std::string>{"Space"});
        EXPECT_FALSE(s.getTexts("bindings.fire"));
    }
    // Saving by renaming a new file over this path would have replaced the link and left the real
    // file stale.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "linked" / "settings.json"));
    // Opened by its real name, the file shows both what it said before and the new volume, which
    // lies outside the group that was reset.
    SettingsRun mine(dir / "assets.json", dir / "mine.json");
    EXPECT_EQ(mine.settings->get("share.text"), "Mine");
    EXPECT_EQ(mine.settings->get("store.game"), "G");
    EXPECT_EQ(mine.settings->getNumber("audio.music"), 0.3);
}

// A user file the game could not read is the player's to mend: a change holds for the run and
// is never written over it. A run that keeps its changes in memory writes nothing at all.
TEST(Settings, ChangesNeverOverwriteAnUnreadableFileAndMayStayInMemory) {
    TempDir dir;
    writeFile(dir / "assets.json", R"({"share.text": "A"})");
    writeFile(dir / "broken.json", "{\"share.text\": \"Mine\",");
    {
        SettingsRun run(dir / "assets.json", dir / "broken.json");
        // Drops the complaint about the broken file itself, so the count below covers the failed
        // save alone.
        run.log.clear();
        const std::string problem = run.settings->setNumber("audio.music", 0.5);
        EXPECT_NE(problem.find("not saved to " + (dir / "broken.json").string()), std::string::npos)
            << problem;
        // The change holds in memory although the call returned a problem.
        EXPECT_EQ(run.settings->getNumber("audio.music"), 0.5);
        EXPECT_EQ(run.log.lines().size(), 1u) << run.errors();
    }
    // The bytes are compared, so even a tidied or completed version of the file would fail.
    EXPECT_EQ(readFile(dir / "broken.json"), "{\"share.text\": \"Mine\",");

    Trace trace;
    Log log{trace};
    log.setEcho(false);
    // Built by hand because SettingsRun has no way to pass the mode. In this mode a change
    // succeeds with an empty answer although nothing reaches the disk.
    Settings memory(dir / "assets.json", dir / "absent.json", log, Settings::Changes::KeptInMemory);
    EXPECT_EQ(memory.setNumber("audio.music", 0.5), "");
    EXPECT_EQ(memory.getNumber("audio.music"), 0.5);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.json"));
}

} // namespace
} // namespace rc::test
