// Pickups, triggers and teleports, played: the robot walks into them on its move stick.

#include "tests/play/PlayGame.h"

#include "game/world/vHealthItem.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/MinimapMarker.h"

#include <string>

namespace {

using play::PlayGame;

// A health pack heals the hurt robot, on foot or riding the bike, once, with its sound.
TEST(PickupsPlay, AHealthPackHealsTheHurtRobotOnceWithItsSound) {
    for (const bool onTheBike : {false, true}) {
        SCOPED_TRACE(onTheBike ? "on the bike" : "on foot");
        PlayGame game(1);
        ASSERT_TRUE(game);
        auto* health = game.robot()->getComponent<rc::HealthController>();
        ASSERT_NE(health, nullptr);
        health->setCurrentHealth(50); // the soldiers' work
        rc::GameObject* placed = game.find("Level1/HealthPack");
        ASSERT_NE(placed, nullptr);
        auto* item = placed->getComponentInChildren<vHealthItem>();
        ASSERT_NE(item, nullptr);
        rc::GameObject* pack = &item->gameObject();
        const rc::Ref<rc::GameObject> there(pack);
        const rc::Vec3 at = pack->transform().position();

        const auto target = [&] { return at; };
        if (onTheBike) {
            ASSERT_TRUE(game.ram(PlayGame::Ram::Bike, at + rc::Vec3{0, 0, -10}, target, 3));
        } else {
            game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
            ASSERT_TRUE(game.walkTo(at, 3, 0.8f));
        }
        game.run(0.1);
        EXPECT_FLOAT_EQ(health->currentHealth, 90);
        EXPECT_FALSE(there) << "the pack stays after healing";
        EXPECT_TRUE(game.heard().playing("heal"));
    }
}

// A coin bonus vanishes at the touch, its picture flashes on the HUD, and 100 coins are
// credited once, about 0.7 s later; the picture is gone after 1.2 s.
TEST(PickupsPlay, ACoinBonusIsCreditedOnce) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* coin = game.find("CoinBonus0");
    ASSERT_NE(coin, nullptr);
    const rc::Ref<rc::GameObject> there(coin);
    const rc::Vec3 at = coin->transform().position();
    const int coins = game.engine().prefs().getInt("Score", 0);

    game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
    ASSERT_TRUE(game.walkTo(at, 3, 1.2f));
    ASSERT_TRUE(game.runUntil([&] { return !there; }, 0.5)) << "the coin stays";
    EXPECT_TRUE(game.shown("HUD/BonusImage"));
    game.run(0.5);
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins);
    game.run(0.4);
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins + 100);
    game.run(0.5);
    EXPECT_FALSE(game.shown("HUD/BonusImage"));
    game.run(2);
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins + 100);
}

TEST(PickupsPlay, TheRecoveryPickupGoesAtATouch) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* pickup = game.find("RecoverHealth");
    ASSERT_NE(pickup, nullptr);
    const rc::Ref<rc::GameObject> there(pickup);
    const rc::Vec3 at = pickup->transform().position();
    game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
    ASSERT_TRUE(game.walkTo(at, 3, 0.5f));
    game.run(0.1);
    EXPECT_FALSE(there);
}

// Standing on a teleport shows its button; the press puts the robot on the destination,
// wakes the enemies there, and takes both points off the minimap and then out of the city.
TEST(PickupsPlay, ATeleportSendsTheRobotToItsDestinationOnce) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* from = game.find("Level1/Objective/TeleportA");
    rc::GameObject* to = game.find("Level1/Objective/TeleportB");
    ASSERT_TRUE(from && to);
    const rc::Vec3 at = from->transform().position();
    EXPECT_FALSE(game.shown("HUD/Teleport_Btn"));
    game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
    ASSERT_TRUE(game.walkTo(at, 3, 0.5f));
    game.run(0.1);
    ASSERT_TRUE(game.shown("HUD/Teleport_Btn"));

    game.press("Teleport");
    game.run(0.1);
    EXPECT_LT(rc::distance(game.robot()->transform().position(), to->transform().position()), 0.1f);
    EXPECT_TRUE(game.shown("Level1/Objective/TeleportEnemies"));
    EXPECT_FALSE(game.shown("HUD/Teleport_Btn"));
    game.run(1.5);
    EXPECT_FALSE(from->getComponent<rc::MinimapMarker>()->target);
    EXPECT_FALSE(to->getComponent<rc::MinimapMarker>()->target);
    game.run(2);
    EXPECT_FALSE(game.shown("Level1/Objective/TeleportA"));
    EXPECT_FALSE(game.shown("Level1/Objective/TeleportB"));
}

} // namespace
