// A level's objective, done as a player does it (the teleport pad used, the cage key taken,
// the enemy world entered), takes its marker off the minimap and so releases the level's
// second group of soldiers.

#include "PlayGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Objective {
    const char* name;
    int level;
    const char* where;  // the object the robot walks to
    bool pressTeleport; // then the HUD's teleport button
};

TEST(Objectives, DoingALevelsObjectiveReleasesItsSecondGroup) {
    const Objective objectives[] = {
        {"teleport pad", 1, "Level1/Objective/TeleportA", true},
        {"cage key", 2, "Level2/Objective/CageKey", false},
        {"enemy world gate", 3, "Level3/Objective/EnemyWorldGate", false},
    };
    for (const Objective& objective : objectives) {
        SCOPED_TRACE(objective.name);
        // The strongest robot: the walk goes past the level's soldiers, which fight back.
        play::PlayGame game(objective.level, 3);
        ASSERT_TRUE(game);
        const std::string second = "Level" + std::to_string(objective.level) + "/SecondEnemies";
        ASSERT_FALSE(game.shown(second));
        rc::GameObject* target = game.find(objective.where);
        ASSERT_TRUE(target);
        ASSERT_TRUE(game.walkTo(target->transform().position(), 30, 0.3f));
        game.run(0.2);
        if (objective.pressTeleport) {
            ASSERT_TRUE(game.click("HUD/Teleport_Btn"));
        }
        // The teleporter takes its markers off a moment after it has sent the robot on.
        EXPECT_TRUE(game.runUntil([&] { return game.shown(second); }, 5))
            << "the second group is out";
    }
}

// The block ahead of the start wakes its soldiers when the robot walks in, and only the robot:
// riding through on the bike wakes nobody.
TEST(Objectives, TheAreaAheadWakesItsSoldiersForTheRobotOnFoot) {
    for (const bool onBike : {false, true}) {
        SCOPED_TRACE(onBike ? "on the bike" : "on foot");
        play::PlayGame game(1);
        ASSERT_TRUE(game);
        const rc::Vec3 area = game.find("Level1/AreaTrigger")->transform().position();
        ASSERT_FALSE(game.shown("Level1/AreaEnemies"));
        if (onBike) {
            ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Bike_Btn"));
            game.run(2.3);
            ASSERT_TRUE(game.stick("BikeStick", 0, 0.6f)); // north, through the area
            rc::GameObject* bike = game.world().find("Titan_Bike");
            ASSERT_TRUE(
                game.runUntil([&] { return bike->transform().position().z > area.z + 5; }, 10));
        } else {
            ASSERT_TRUE(game.walkTo(area, 30, 0.5f));
        }
        game.run(0.1);
        EXPECT_EQ(game.shown("Level1/AreaEnemies"), !onBike);
    }
}

} // namespace
