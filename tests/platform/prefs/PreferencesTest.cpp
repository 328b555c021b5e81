// The game-facing contract of rc::Preferences, over the in-memory store.

#include "platform/prefs/Preferences.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/MemoryPreferenceStore.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace rc {
namespace {

// The order of the members matters: the log is built on the trace and the preferences on both, and
// destruction runs backwards, so the preferences go first.
struct MemoryRun {
    Trace trace;
    Log log{trace};
    MemoryPreferenceStore* store = nullptr; // owned by prefs
    std::unique_ptr<Preferences> prefs;

    explicit MemoryRun(std::map<std::string, std::int32_t> saved = {}) {
        log.setEcho(false);
        auto owned = std::make_unique<MemoryPreferenceStore>(std::move(saved));
        // The raw pointer is taken before ownership moves on. It lets a test make the store fail
        // or look into it behind the preferences' back.
        store = owned.get();
        prefs = std::make_unique<Preferences>(std::move(owned), trace, log);
    }
};

TEST(Preferences, AbsentKeyReadsTheCallersDefault) {
    MemoryRun run({{"Score", 10}});
    // The extremes are in the list so that no integer can serve as a hidden mark for "absent".
    for (int fallback : {0, 1, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(run.prefs->getInt("CurrentLevel", fallback), fallback);
    }
    EXPECT_FALSE(run.prefs->hasKey("CurrentLevel"));
    EXPECT_TRUE(run.prefs->hasKey("Score"));
    EXPECT_EQ(run.prefs->getInt("Score", 99), 10);
}

TEST(Preferences, WriteIsReadBackAndStoredAtOnce) {
    MemoryRun run;
    run.prefs->setInt("Score", 150);
    run.prefs->setInt("Score", -100); // no bounds: the balance may go negative
    EXPECT_EQ(run.prefs->getInt("Score", 0), -100);
    EXPECT_EQ(run.store->entries().at("Score"), -100);
    // Two calls for one key are two writes: nothing is held back or merged while the store works.
    EXPECT_EQ(run.store->writeCount(), 2);
    EXPECT_EQ(run.prefs->unsavedCount(), 0u);
}

TEST(Preferences, KeysAreDistinctExactly) {
    // Each pair differs only in case, a suffix or spacing; none may read the other's value.
    const std::pair<const char*, const char*> pairs[] = {{"Score", "score"},
                                                         {"Level1", "Level10"},
                                                         {"Level1", "Level1 "},
                                                         {"Tutorial", "TUTORIAL"},
                                                         {"", " "}};
    // The second key is written last, so if the two were folded together the first would read 2
    // instead of 1. A new run for each pair keeps keys that recur, such as Level1, from carrying
    // over.
    for (const auto& [a, b] : pairs) {
        MemoryRun run;
        run.prefs->setInt(a, 1);
        run.prefs->setInt(b, 2);
        EXPECT_EQ(run.prefs->getInt(a, 0), 1) << '"' << a << "\" vs \"" << b << '"';
        EXPECT_EQ(run.prefs->getInt(b, 0), 2) << '"' << a << "\" vs \"" << b << '"';
    }
}

TEST(Preferences, EveryWriteIsTraced) {
    MemoryRun run;
    std::vector<TraceEvent> events;
    run.trace.addListener([&](const TraceEvent& e) { events.push_back(e); });
    run.prefs->setInt("Level3", 1);
    run.prefs->setInt("Score", INT_MIN);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "pref");
    EXPECT_EQ(events[0].text("key"), "Level3");
    EXPECT_EQ(events[0].text("value"), "1");
    EXPECT_EQ(events[1].text("key"), "Score");
    // The value travels as a 64-bit integer, not as text; std::get throws if the field holds
    // another type.
    EXPECT_EQ(std::get<std::int64_t>(*events[1].field("value")), INT_MIN);
}

TEST(Preferences, UnwritableStoreIsReportedOnceAndCaughtUpLater) {
    MemoryRun run({{"Score", 5}});
    run.store->setFailing(true);
    run.prefs->setInt("Score", 6);
    run.prefs->setInt("Level1", 1);
    run.prefs->setInt("Score", 7);

    ASSERT_EQ(run.log.lines().size(), 1u);
    EXPECT_EQ(run.log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(run.prefs->getInt("Score", 0), 7); // play goes on with the kept values
    // Unsaved entries are counted by key, not by call: three writes failed, but two of them were
    // to Score.
    EXPECT_EQ(run.prefs->unsavedCount(), 2u);
    EXPECT_EQ(run.store->entries().at("Score"), 5);

    run.store->setFailing(false);
    // There is no separate retry call here: the next write takes the waiting ones along. Score
    // arrives as 7, its latest value, and the 6 in between is never stored.
    run.prefs->setInt("Tutorial", 1);
    EXPECT_EQ(run.prefs->unsavedCount(), 0u);
    const std::map<std::string, std::int32_t> expected = {
        {"Level1", 1}, {"Score", 7}, {"Tutorial", 1}};
    EXPECT_EQ(run.store->entries(), expected);
    // Recovery adds a single Info line, however many values had been waiting.
    ASSERT_EQ(run.log.lines().size(), 2u);
    EXPECT_EQ(run.log.lines()[1].level, LogLevel::Info);

    // A second outage is a new event and is reported again.
    run.store->setFailing(true);
    run.prefs->setInt("Score", 8);
    EXPECT_EQ(run.log.lines().size(), 3u);
}

TEST(Preferences, StoreUnwritableAtStartIsReportedAndStillRead) {
    Trace trace;
    Log log(trace);
    log.setEcho(false);
    auto store = std::make_unique<MemoryPreferenceStore>(
        std::map<std::string, std::int32_t>{{"CurrentItemInPlay", 2}});
    // The store has to fail before the preferences take it over, so that they meet the fault from
    // the start.
    store->setFailing(true);
    Preferences prefs(std::move(store), trace, log);
    EXPECT_EQ(prefs.getInt("CurrentItemInPlay", 0), 2);
    prefs.setInt("CurrentItemInPlay", 3);
    // One line covers both the bad start and the failed write after it.
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
} // namespace rc
