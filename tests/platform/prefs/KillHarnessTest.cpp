// 200 kills of a separate writer process at random moments (during start-up, mid-write, between
// writes) against one store that lives through all of them: every write reported as returned is
// there afterwards and the store opens cleanly, every time.

#include "tests/platform/prefs/KillHarness.h"

#include "tests/platform/prefs/PrefsFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace rc::test {
namespace {

TEST(KillHarness, TwoHundredKillsLoseNoReturnedWrite) {
    TempDir dir;
    std::mt19937 rng(20261224);
    std::vector<std::int32_t> returned; // over all rounds, in order
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        KilledChild w = startReporting(RC_KILL_WRITER, {dir.path().string()});
        ASSERT_GT(w.pid, 0) << "cannot start " << RC_KILL_WRITER;

        // Most kills land while writes stream in; some during start-up and opening.
        const auto deadline =
            KillClock::now() +
            std::chrono::microseconds(round % 5 == 0
                                          ? std::uniform_int_distribution<int>(0, 20000)(rng)
                                          : std::uniform_int_distribution<int>(5000, 60000)(rng));
        const auto done = readUntilKilled<std::int32_t>(
            w, [&](const std::vector<std::int32_t>&) { return std::optional(deadline); });
        returned.insert(returned.end(), done.begin(), done.end());
        ASSERT_TRUE(WIFSIGNALED(w.status))
            << "the writer stopped by itself with exit code " << WEXITSTATUS(w.status);

        PrefsRun after(dir.path());
        ASSERT_EQ(after.errorCount(), 0u) << after.errors();
        if (!returned.empty()) {
            EXPECT_GE(after->getInt("Coins", 0), returned.back());
            EXPECT_GE(after->getInt("Seq", 0), returned.back());
        }
        for (std::int32_t i : returned) {
            ASSERT_EQ(after->getInt("Key" + std::to_string(i), -1), 7 * i) << "write " << i;
        }
    }
    // The kills must have hit a store that was being written, not only idle starts.
    EXPECT_GT(returned.size(), 200u);
    RecordProperty("writes", static_cast<int>(returned.size()));
}

} // namespace
} // namespace rc::test
