// The showroom's purchase under 200 kills of the real game: a shopper (Shopper.cpp) plays the
// showroom on a real store and is killed at random moments, during its start-up or while it
// shops. After every kill the store must open cleanly, hold no torn purchase (the robot owned
// with the coins not taken, or the coins taken without the robot) and no less than the shopper
// was told had been saved.

#include "tests/e2e/Shopping.h"
#include "tests/platform/prefs/KillHarness.h"
#include "tests/platform/prefs/PrefsFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace rc::test {
namespace {

using Report = std::array<std::int32_t, 2>; // round, stage (1 set up, 2 bought)

TEST(KillHarness, TwoHundredKilledShoppersTearNoPurchase) {
    TempDir dir;
    std::mt19937 rng(20261225);
    int torn = 0;
    int lost = 0;
    int purchases = 0;
    std::optional<Report> acknowledged; // the last stage the shopper was told was saved
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        KilledChild shopper = startReporting(RC_SHOPPER, {dir.path().string()});
        ASSERT_GT(shopper.pid, 0) << "cannot start " << RC_SHOPPER;

        // One kill in five lands anywhere in start-up, opening the store and the showroom; the
        // rest a few milliseconds into shopping.
        const auto started = KillClock::now();
        const bool inStartUp = kill % 5 == 0;
        const auto wait =
            std::chrono::microseconds(inStartUp ? std::uniform_int_distribution<int>(0, 150000)(rng)
                                                : std::uniform_int_distribution<int>(0, 8000)(rng));
        std::optional<KillClock::time_point> shopping;
        const auto reports = readUntilKilled<Report>(
            shopper,
            [&](const std::vector<Report>& so_far) -> std::optional<KillClock::time_point> {
                if (inStartUp) {
                    return started + wait;
                }
                if (!shopping && !so_far.empty()) {
                    shopping = KillClock::now();
                }
                return shopping ? std::optional(*shopping + wait) : std::nullopt;
            });
        ASSERT_TRUE(WIFSIGNALED(shopper.status))
            << "the shopper stopped by itself with exit code " << WEXITSTATUS(shopper.status);
        for (const Report& r : reports) {
            purchases += r[1] == 2;
            acknowledged = r;
        }

        PrefsRun after(dir.path());
        ASSERT_EQ(after.errorCount(), 0u) << after.errors();
        const int round = after->getInt(shopping::kRound, 0);
        const int owned = after->getInt(shopping::kRobot, 0);
        const int coins = after->getInt("Score", 0);
        const bool whole = round == 0 || (owned == 0 && coins == shopping::kPrice + round) ||
                           (owned == 1 && coins == round);
        torn += !whole;
        EXPECT_TRUE(whole) << "round " << round << ": robot " << owned << ", coins " << coins;
        if (acknowledged) {
            const auto [ackRound, ackStage] = *acknowledged;
            const bool kept =
                round > ackRound || (round == ackRound && (ackStage == 1 || owned == 1));
            lost += !kept;
            EXPECT_TRUE(kept) << "told round " << ackRound << " stage " << ackStage
                              << " was saved; the store holds round " << round << ", robot "
                              << owned;
        }
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    // The kills must have hit a shopper that was buying, not only starts.
    EXPECT_GT(purchases, 200);
    RecordProperty("purchases", purchases);
    std::printf("200 kills, %d purchases acknowledged, %d torn, %d lost\n", purchases, torn, lost);
}

} // namespace
} // namespace rc::test
