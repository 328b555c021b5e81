// Pickups, triggers and teleports, played: the robot walks into them on its move stick.

#include "tests/play/PlayGame.h"

#include "game/world/vHealthItem.h"
#include "platform/packages/HealthController.h"

#include <string>

namespace {

using play::PlayGame;

TEST(PickupsPlay, AHealthPackHealsTheHurtRobotOnceWithItsSound) {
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

    game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
    ASSERT_TRUE(game.walkTo(at, 3, 0.8f));
    game.run(0.1);
    EXPECT_FLOAT_EQ(health->currentHealth, 90);
    EXPECT_FALSE(there) << "the pack stays after healing";
    EXPECT_TRUE(game.heard().playing("heal"));

    // Walking over the place again heals no more.
    game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
    game.walkTo(at, 3, 0.3f);
    EXPECT_FLOAT_EQ(health->currentHealth, 90);
}

} // namespace
