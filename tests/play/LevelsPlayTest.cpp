// Every level of the shipped game played to a win with the showroom's strongest robot, the one a
// player takes to the later levels: its missiles from the HUD hunt the soldiers the level sends,
// the story is read and continued when it interrupts, and the mission completes, marks its level
// and pays 100 coins a kill.

#include "PlayGame.h"

#include "game/state/SharedState.h"
#include "platform/packages/ComponentIndex.h"
#include "platform/packages/EnemyAI.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Where the soldiers still standing are, for a failure's message.
std::string livingSoldiers(play::PlayGame& game) {
    std::string out = "standing:";
    for (rc::EnemyAI* e : rc::ComponentIndex<rc::EnemyAI>::members(game.world())) {
        if (!e->isDead && e->gameObject().activeInHierarchy()) {
            const rc::Vec3 p = e->transform().position();
            out += " " + e->gameObject().name() + " (" + std::to_string(int(p.x)) + ", " +
                   std::to_string(int(p.z)) + ")";
        }
    }
    const rc::Vec3 r = game.robot()->transform().position();
    return out + "; the robot at (" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.z)) +
           ")";
}

// What hurt the robot, blow by blow, for a failure's message.
std::string hurts(const play::PlayGame& game) {
    std::string out = "hurt by:";
    for (const rc::TraceEvent& e : game.events()) {
        if (e.kind == "hurt" && e.text("object").rfind("Robo_", 0) == 0) {
            out +=
                " " + e.text("by") + " " + e.text("amount") + " at " + std::to_string(e.t) + " s;";
        }
    }
    return out;
}

struct Level {
    int number;
    int kills; // the level's kill target
};

TEST(Levels, EveryLevelIsWonWithTheRobotsMissiles) {
    const Level levels[] = {{1, 3}, {2, 4}, {3, 5},  {4, 6},  {5, 7},
                            {6, 8}, {7, 9}, {8, 10}, {9, 11}, {10, 12}};
    for (const Level& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        play::PlayGame game(level.number, 3);
        ASSERT_TRUE(game);
        EXPECT_EQ(level_settingShared::enemies_count, level.kills);
        const int coinsBefore = game.engine().prefs().getInt("Score", 0);
        // Missile after missile while the controls are there, keeping the soldiers at a missile's
        // range (sprinting, the robot outruns them); the story when it comes.
        ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Sprint_Btn"));
        const rc::Vec3 start = game.robot()->transform().position();
        const bool won = game.runUntil(
            [&] {
                if (game.shown("HUD/Complete") || game.shown("HUD/Failed")) {
                    return true;
                }
                game.continueStoryIfShown();
                if (!game.shown("HUD/Mobile_Buttons/JoyStick1")) {
                    return false;
                }
                const rc::Vec3 at = game.robot()->transform().position();
                rc::EnemyAI* nearest = game.nearestEnemy(at);
                const float d = nearest ? rc::distance(nearest->transform().position(), at) : 0;
                if (nearest && d < 7) {
                    // Away, but round the start rather than off into the blocks or the edge.
                    const rc::Vec3 away = (at - nearest->transform().position()).normalized() * 5;
                    game.pushTowards(at + away + (start - at) * 0.3f, 1);
                } else if (nearest && d > 14) {
                    game.pushTowards(nearest->transform().position(), 1);
                } else if (nearest) {
                    // In range: turned to them, so that the missiles leave their way.
                    game.pushTowards(nearest->transform().position(), 0.05f);
                }
                if (game.world().frameCount() % 15 == 0) {
                    game.click("HUD/Mobile_Buttons/Missile_Btn");
                }
                return false;
            },
            180);
        ASSERT_TRUE(won) << "neither won nor lost after 3 minutes, at " << EnemyShared::kill
                         << " kills; " << livingSoldiers(game);
        ASSERT_TRUE(game.shown("HUD/Complete"))
            << "lost at " << EnemyShared::kill << " kills; " << hurts(game);
        const int kills = EnemyShared::kill;
        EXPECT_GE(kills, level.kills);
        EXPECT_EQ(game.engine().prefs().getInt("Level" + std::to_string(level.number), 0), 1);
        EXPECT_EQ(game.find("HUD/Complete/CompleteScore/Reward")->getComponent<rc::Text>()->text,
                  std::to_string(100 * kills));
        EXPECT_GE(game.engine().prefs().getInt("Score", 0), coinsBefore + 100 * kills);
    }
}

} // namespace
