// The road of a new player from the launch scene into a mission, through the title menu, the
// showroom, level selection, the loading screen and the intro cut scene, as a finger takes it;
// and the ad objects that the launch scene keeps for the whole road.

#include "PlayGame.h"

#include "game/ads/AdUnits.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace {

float fillOf(play::PlayGame& game, const std::string& path) {
    rc::GameObject* o = game.find(path);
    auto* image = o ? o->getComponent<rc::Image>() : nullptr;
    return image ? image->fillAmount() : -1;
}

TEST(Flow, FromTheTitleMenuThroughTheShowroomLevelSelectionAndTheCutSceneIntoTheMission) {
    play::PlayGame game(play::PlayGame::AtLaunch{});
    ASSERT_TRUE(game);
    ASSERT_TRUE(game.runUntilScene("MainMenu", 4));

    // The title menu: its bar runs about 6.7 s before the menu shows.
    game.run(6.4);
    EXPECT_TRUE(game.shown("Canvas/Loading"));
    EXPECT_FALSE(game.shown("Canvas/Menu"));
    game.run(0.5);
    ASSERT_TRUE(game.shown("Canvas/Menu"));
    ASSERT_TRUE(game.click("Canvas/Menu/Play_Btn"));
    game.run(6.4);
    EXPECT_EQ(game.world().activeSceneName(), "MainMenu") << "the play run of the bar is not over";
    ASSERT_TRUE(game.runUntilScene("InappScene", 1));

    // The showroom: the free robot is owned, the next one is for sale and too dear.
    game.run(0.2);
    EXPECT_TRUE(game.shown("Canvas/Play_Btn"));
    ASSERT_TRUE(game.click("Canvas/Next_Btn"));
    game.run(0.1);
    EXPECT_TRUE(game.shown("Canvas/Buy_Btn"));
    EXPECT_FALSE(game.shown("Canvas/Play_Btn"));
    ASSERT_TRUE(game.click("Canvas/Buy_Btn"));
    game.run(0.1);
    EXPECT_TRUE(game.shown("Canvas/WatchVideo")) << "too few coins: a video is offered";
    EXPECT_EQ(game.engine().prefs().getInt("Robo_Blaze", 0), 0);
    ASSERT_TRUE(game.click("Canvas/Back_Btn"));
    game.run(0.1);
    ASSERT_TRUE(game.click("Canvas/Play_Btn"));
    game.run(8.1);
    EXPECT_EQ(game.world().activeSceneName(), "InappScene") << "the showroom's bar runs 8.3 s";
    ASSERT_TRUE(game.runUntilScene("LevelSelection", 1));
    EXPECT_EQ(game.engine().prefs().getInt("CurrentItemInPlay", -1), 0);

    // Level selection: only the first level is open.
    game.run(0.2);
    EXPECT_FALSE(game.shown("Canvas/Levels/Level1/Lock"));
    EXPECT_TRUE(game.shown("Canvas/Levels/Level2/Lock"));
    ASSERT_TRUE(game.click("Canvas/Levels/Level2"));
    game.run(0.2);
    EXPECT_EQ(game.world().activeSceneName(), "LevelSelection")
        << "a locked level ignores the click";
    ASSERT_TRUE(game.click("Canvas/Levels/Level1"));
    ASSERT_TRUE(game.runUntilScene("Loading", 1));
    EXPECT_EQ(game.engine().prefs().getInt("CurrentLevel", 0), 1);

    // The loading screen holds its bar while the tutorial prompt is up; the intro is watched.
    game.run(2);
    EXPECT_TRUE(game.shown("Canvas/Tutorial"));
    EXPECT_EQ(fillOf(game, "Canvas/Bar"), 0.0f);
    ASSERT_TRUE(game.click("Canvas/Tutorial/Choices/Watch_Btn"));
    ASSERT_TRUE(game.runUntilScene("TutorialScene", 4.5));

    // The cut scene: the helicopter brings the chosen robot, drops it, and the game goes on.
    game.run(0.2);
    EXPECT_TRUE(game.shown("Helicopter/Hook/Titan"));
    ASSERT_TRUE(game.runUntilScene("Loading", 20));
    game.run(0.2);
    EXPECT_TRUE(game.shown("Canvas/Tutorial")) << "not skipped yet: asked again";
    ASSERT_TRUE(game.click("Canvas/Tutorial/Choices/Skip_Btn"));
    EXPECT_EQ(game.engine().prefs().getInt("Tutorial", 0), 1);
    game.run(9.8);
    EXPECT_EQ(game.world().activeSceneName(), "Loading") << "the loading bar runs 10 s";
    ASSERT_TRUE(game.runUntilScene("MainScene", 1));

    // The mission of the chosen level, with the chosen robot, waiting for the briefing.
    game.run(0.2);
    EXPECT_TRUE(game.shown("Level1"));
    EXPECT_FALSE(game.shown("Level2"));
    EXPECT_TRUE(game.shown("Robo_Titan"));
    EXPECT_TRUE(game.shown("HUD/Instructions"));
}

TEST(Flow, TheAdObjectsAndTheMusicOfTheLaunchSceneServeEveryLaterSceneUntouchedByTheirCopies) {
    play::PlayGame game(play::PlayGame::AtLaunch{});
    ASSERT_TRUE(game);
    const rc::ObjectRef ads = game.world().find("AdsManager");
    const rc::ObjectRef banner = game.world().find("BigBannerAd");
    const rc::ObjectRef music = game.world().find("Music");
    ASSERT_TRUE(ads && banner && music);
    // Scene after scene, each of which brings its own copies of both.
    const char* road[] = {"MainMenu", "InappScene", "LevelSelection",
                          "Loading",  "MainScene",  "MainMenu"};
    for (const char* scene : road) {
        SCOPED_TRACE(scene);
        game.run(2);
        ASSERT_TRUE(game.world().loadScene(scene));
        game.run(0.5);
        ASSERT_EQ(game.world().activeSceneName(), scene);
        EXPECT_EQ(game.world().find("AdsManager"), ads.get());
        EXPECT_EQ(game.world().findAllWithTag("AdsManager").size(), 1u);
        EXPECT_EQ(game.world().find("BigBannerAd"), banner.get());
        EXPECT_EQ(game.world().find("Music"), music.get());
    }
    // The units started once, in the launch scene: one start-up of each network and one load
    // of the first network's rewarded video, whose events the survivor still hears.
    EXPECT_EQ(game.count("ad", {{"network", "videoAds"}, {"call", "initialize"}}), 1);
    EXPECT_EQ(game.count(
                  "ad", {{"network", "mobileAds"}, {"unit", "rewardedVideo"}, {"call", "request"}}),
              1);
    EXPECT_EQ(game.count("ad", {{"unit", "rewardedInterstitial"}, {"call", "request"}}), 1);
    EXPECT_EQ(game.count("log", {{"text", "HandleRewardBasedVideoLoaded event received"}}), 1);
    // The menu music started once and plays on: no copy started it again.
    EXPECT_EQ(game.count("sound", {{"clip", "menu_music"}}), 1);
    EXPECT_TRUE(music->getComponent<rc::AudioSource>()->isPlaying());
    // The rewarded video shown in the last scene reports through the survivor.
    ads->getComponent<RewardedVideo>()->ShowRewardedVideo();
    game.run(6);
    EXPECT_EQ(game.count("log", {{"text", "HandleRewardBasedVideoOpened event received"}}), 1);
    EXPECT_EQ(game.count("log", {{"text", "HandleRewardBasedVideoClosed event received"}}), 1);
}

} // namespace
