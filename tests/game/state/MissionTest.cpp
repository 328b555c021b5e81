/*
 * Plays missions from start to win, loss or pause and checks the controller's flags, HUD objects,
 * stored level marks and coins. A test starts a scene with an optional kill target and time limit,
 * a level and a robot, then acts by writing shared values such as the kill count or by calling the
 * controller's button methods. The kill count has to be written after the start, because starting
 * resets it. One advanced frame lets the controller notice a win or loss, and longer runs carry
 * its delayed sequences forward. Coin saturation is tested apart, in a world holding little more
 * than preferences.
 */
#include "MissionFixture.h"

#include <limits>

using namespace game::test;

namespace {
constexpr double kFrame = 1.0 / 60;
}

TEST_F(MissionScene, LevelStartShowsTheChosenLevelAndRobotAndHoldsTheControls) {
    start({}, 2, 1);
    EXPECT_FALSE(levels[0]->activeSelf());
    EXPECT_TRUE(levels[1]->activeSelf());
    EXPECT_FALSE(robots[0]->activeSelf());
    EXPECT_TRUE(robots[1]->activeSelf());
    EXPECT_TRUE(rc::nearlyEqual(robots[1]->transform().position(), {10, 0, 5})) << "placed at the level's start";
    EXPECT_EQ(level_setting::enemies_count, 5);
    EXPECT_EQ(hud["roboHealthIcon_img"]->getComponent<rc::Image>()->sprite.name, "face1");
    EXPECT_TRUE(active("Instruction_Pannel"));
    EXPECT_FALSE(active("Mobile_Buttons"));
    EXPECT_FALSE(hud["JoyStick1"]->getComponent<rc::Image>()->enabled());
    EXPECT_FLOAT_EQ(gc->GamplySound->volume, 0.2f);
    gc->Continue();
    EXPECT_FALSE(active("Instruction_Pannel"));
    EXPECT_TRUE(active("Mobile_Buttons"));
    EXPECT_TRUE(hud["JoyStick2"]->getComponent<rc::Image>()->enabled());
    EXPECT_FLOAT_EQ(gc->GamplySound->volume, 0.4f);
}

// Both end conditions are met before a single frame runs, so the result depends on the
// controller's precedence and not on timing. Five kills at 100 coins each give the 500.
TEST_F(MissionScene, WinAndDeathInTheSameFrameIsAWin) {
    start({{5, 300}});
    EnemyShared::kill = 5;
    health().setCurrentHealth(0);
    world.advance(kFrame);
    // The flag is up although the mission ends as a win, so it cannot be read as proof of a loss.
    EXPECT_TRUE(vGameController::Check_MFailed);
    frames(4);
    EXPECT_TRUE(active("MComplete_canvas"));
    EXPECT_FALSE(active("MFailed_canvas")) << "nothing is lost after a win";
    EXPECT_EQ(coins(), 500);
}

TEST_F(MissionScene, NothingIsWonAfterALoss) {
    start({{5, 300}});
    health().setCurrentHealth(0);
    world.advance(kFrame);
    // Nine kills would pass the target of five, but the loss was already taken in the frame
    // before.
    EnemyShared::kill = 9;
    frames(4);
    EXPECT_TRUE(active("MFailed_canvas"));
    EXPECT_FALSE(active("MComplete_canvas"));
    EXPECT_EQ(text("MFailed_Score"), "0");
    EXPECT_EQ(EnemyShared::kill, 0);
    EXPECT_EQ(coins(), 0) << "a lost mission pays nothing";
}

// Nothing is advanced between the start and the first checks, so the time-up has to be in effect
// by the time start returns.
TEST_F(MissionScene, MissionTimeBelowOneIsTimeUpAtTheFirstLateFrame) {
    start({{5, 0.5f}});
    EXPECT_TRUE(vGameController::Check_MFailed);
    EXPECT_TRUE(active("TimeUp_image"));
    EXPECT_FALSE(levels[0]->activeSelf());
    frames(1.05);
    EXPECT_FALSE(active("TimeUp_image")) << "hidden 1 s into the failure sequence";
}

// The waits bracket each mark from both sides: about 0.97 s and 1.07 s after the win for the level
// mark, then 2.97 s and 3.07 s for the payout. The stored 40 coins show that the reward is added
// to the balance: 40 + 700 = 740.
TEST_F(MissionScene, SuccessSequenceMarksAtOneSecondAndPaysAtThree) {
    prefs.setInt(keys::Score, 40);
    start({{5, 300}});
    EnemyShared::kill = 7;
    world.advance(kFrame);
    EXPECT_EQ(text("MComplete_Score"), "700");
    EXPECT_FALSE(active("Mobile_Buttons"));
    EXPECT_FALSE(active("Pause_Btn"));
    frames(0.95);
    EXPECT_EQ(prefs.getInt("Level1", 0), 0);
    frames(0.1);
    EXPECT_EQ(prefs.getInt("Level1", 0), 1);
    EXPECT_EQ(count("sound", "clip", "Sound_Win"), 1);
    frames(1.9);
    EXPECT_FALSE(active("MComplete_canvas"));
    EXPECT_EQ(coins(), 40);
    frames(0.1);
    EXPECT_TRUE(active("MComplete_canvas"));
    EXPECT_EQ(coins(), 740);
    EXPECT_EQ(prefs.getInt("Level10", 0), 0) << "Level1 and Level10 are different keys";
}

// The fourth kill leaves the mission running; the key raises the same counter to five, so it also
// earns its 100 in the score.
TEST_F(MissionScene, AKeyCountsLikeAKill) {
    start({{5, 300}});
    EnemyShared::kill = 4;
    world.advance(kFrame);
    EXPECT_FALSE(vGameController::Check_MFailed);
    ++EnemyShared::kill; // the cage key
    world.advance(kFrame);
    EXPECT_EQ(text("MComplete_Score"), "500");
}

// The bonus is a request flag that the next frame consumes, paying 100 at once. The win's own 100
// arrives with the delayed payout, which makes 200.
TEST_F(MissionScene, BonusIsCreditedAfterTheWinToo) {
    start({{1, 300}});
    EnemyShared::kill = 1;
    world.advance(kFrame);
    Pick_BonusShared::adding = true;
    world.advance(kFrame);
    EXPECT_FALSE(Pick_BonusShared::adding);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(text("Score"), "100");
    frames(3.1);
    EXPECT_EQ(coins(), 200);
}

TEST_F(MissionScene, PauseAllButFreezesTheSequences) {
    start({{1, 300}});
    EnemyShared::kill = 1;
    world.advance(kFrame);
    gc->pause();
    EXPECT_FLOAT_EQ(world.timeScale(), 0.00001f);
    EXPECT_TRUE(active("MPause_canvas"));
    // At this time scale 60 s of frames add only 60 x 0.00001 = 0.0006 s, far from the 1 s mark
    // that stores the level as won.
    frames(60);
    EXPECT_EQ(prefs.getInt("Level1", 0), 0) << "a minute paused is less than a millisecond of game time";
    gc->resume();
    frames(1.1);
    EXPECT_EQ(prefs.getInt("Level1", 0), 1);
}

TEST_F(MissionScene, ResumeShowsTheControlsOfTheFormInPlay) {
    struct Case {
        int form;
        const char* shown;
        std::vector<const char*> hidden;
    };
    const Case cases[] = {
        {0, "Mobile_Buttons", {"JetCanvas", "BikeCanvas"}},
        {1, "JetCanvas", {"Mobile_Buttons", "BikeCanvas"}},
        {2, "BikeCanvas", {"Mobile_Buttons", "JetCanvas"}},
    };
    start();
    for (const Case& c : cases) {
        gc->pause();
        for (const char* name : {"Mobile_Buttons", "JetCanvas", "BikeCanvas"}) {
            EXPECT_FALSE(active(name)) << name;
        }
        // The form changes while the game is paused, so resume must look at the current form and
        // not restore what pause hid.
        Transformation::player_number = c.form;
        gc->resume();
        EXPECT_TRUE(active(c.shown)) << "form " << c.form;
        for (const char* name : c.hidden) {
            EXPECT_FALSE(active(name)) << "form " << c.form << " " << name;
        }
        EXPECT_FALSE(active("MPause_canvas"));
        EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
    }
}

TEST_F(MissionScene, MagicSpellButtonOnlyOnItsLevels) {
    for (int level = 1; level <= 10; ++level) {
        clearScene();
        start({}, level);
        // True for level 4 and for 7 to 10; levels 1, 2, 3, 5 and 6 go without the button.
        bool expected = level == 4 || level >= 7;
        EXPECT_EQ(active("MegicSpell_Btn"), expected) << "level " << level;
    }
}

TEST_F(MissionScene, ButtonsLeaveTheScene) {
    world.setBuildList({{"Launch", nullptr}, {"MainMenu", nullptr}, {"Loading", nullptr}, {"LevelSelection", nullptr}});
    start();
    EnemyShared::kill = 3;
    gc->Next_Level();
    EXPECT_EQ(EnemyShared::kill, 0);
    EXPECT_EQ(prefs.getInt(keys::CurrentLevel, 0), 1) << "next level leaves the chosen level as it is";
    gc->home();
    EXPECT_FALSE(BannerAdShared::showBanner);
    gc->pause();
    gc->Restart();
    EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
    EXPECT_FALSE(active("MPause_canvas"));
    gc->story_continue();
    EXPECT_TRUE(vGameController::Active_Enemies);
    EXPECT_TRUE(vGameController::ContinueAfterStory);
}

// These statics outlive a scene, so they are dirtied first, as an earlier mission would leave
// them, and the start has to clear them.
TEST_F(MissionScene, ReenteringTheSceneResetsTheSharedState) {
    EnemyShared::kill = 9;
    vGameController::Check_MFailed = true;
    vGameController::Active_Enemies = true;
    Transformation::player_number = 2;
    start();
    EXPECT_EQ(EnemyShared::kill, 0);
    EXPECT_FALSE(vGameController::Check_MFailed);
    EXPECT_FALSE(vGameController::Active_Enemies);
}

// Both stored values are too high and fall back to the last entry: 42 becomes level 10, which is
// levels[9], and 7 becomes robots[1]. Each correction is logged with its key and valid range.
TEST_F(MissionScene, StoredIndicesOutsideTheListsAreClamped) {
    start({}, 42, 7);
    EXPECT_TRUE(levels[9]->activeSelf());
    EXPECT_TRUE(robots[1]->activeSelf());
    EXPECT_TRUE(world.log().contains("stored \"CurrentItemInPlay\" 7 is outside 0..1; using 1"));
    EXPECT_TRUE(world.log().contains("stored \"CurrentLevel\" 42 is outside 1..10; using 10"));
}

// The first start has no level chosen (a mission started straight from the command line):
// level 1, nothing in the log that reads like a fault, and level 1 stored as the level in play,
// so that winning it marks level 1 won (not a "Level0") and opens level 2.
TEST_F(MissionScene, AFirstStartPlaysLevelOneQuietlyAndAWinMarksIt) {
    start({{3, 300}}, std::nullopt);
    EXPECT_TRUE(levels[0]->activeSelf());
    // A clamping message names its key, so the absence of "CurrentLevel" from the log shows that a
    // missing level was not treated as a bad one.
    for (const rc::LogLine& line : world.log().lines()) {
        EXPECT_EQ(line.text.find("CurrentLevel"), std::string::npos) << line.text;
    }
    EXPECT_EQ(prefs.getInt(keys::CurrentLevel, 0), 1);
    EnemyShared::kill = 3;
    // Four seconds cover both the level mark at one second and the result canvas at three.
    frames(4);
    ASSERT_TRUE(active("MComplete_canvas"));
    EXPECT_EQ(prefs.getInt(keys::level(1), 0), 1);
    EXPECT_FALSE(prefs.hasKey(keys::level(0)));
}

TEST(Coins, ChangesSaturateAtTheIntLimits) {
    rc::World world;
    auto& prefs = world.addSystem<rc::Preferences>(std::make_unique<rc::MemoryPreferenceStore>(), world.trace(),
                                                   world.log());
    struct Case {
        int before, change, after;
    };
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    // A plain debt is allowed: 50 - 100 is stored as -50, with no floor at zero. Adding 100 to max
    // - 10, or taking 100 from min + 5, would overflow an int, so the balance must stop at the
    // limit.
    const Case cases[] = {{50, -100, -50}, {max - 10, 100, max}, {min + 5, -100, min}, {0, 700, 700}};
    for (const Case& c : cases) {
        prefs.setInt(keys::Score, c.before);
        game::addCoins(world, c.change);
        EXPECT_EQ(prefs.getInt(keys::Score, 0), c.after) << c.before << " + " << c.change;
    }
}
