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
        play::PlayGame game(objective.level);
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
        EXPECT_TRUE(game.runUntil([&] { return game.shown(second); }, 5)) << "the second group is out";
    }
}

} // namespace
