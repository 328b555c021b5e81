// The buttons of the shipped menus, pressed as a player presses them: the title menu's sound,
// store, share and free-coin buttons, its rotating offers and promotion icon; the showroom's
// sound, links, free coins and its tappable bike and UFO; level selection's back and reset.

#include "PlayGame.h"

#include "platform/audio/AudioSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/Settings.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string setting(play::PlayGame& game, const std::string& key) {
    return game.world().system<rc::Settings>()->get(key);
}

float listenerVolume(play::PlayGame& game) {
    return game.world().system<rc::AudioSystem>()->listenerVolume();
}

// The title menu, its opening bar run.
bool atTheTitleMenu(play::PlayGame& game) {
    if (!game.runUntilScene("MainMenu", 4)) {
        return false;
    }
    game.run(7);
    return game.shown("Canvas/Menu");
}

TEST(Menus, TheTitleMenusButtonsDoWhatTheySay) {
    play::PlayGame game(play::PlayGame::AtLaunch{});
    ASSERT_TRUE(game);
    ASSERT_TRUE(atTheTitleMenu(game));

    // Sound off and on again, with the icons to show it.
    ASSERT_TRUE(game.click("Canvas/Menu/Volume_Btn"));
    game.run(0.1);
    EXPECT_EQ(listenerVolume(game), 0.0f);
    EXPECT_TRUE(game.shown("Canvas/Menu/Volume_Btn/VolumeOff"));
    EXPECT_FALSE(game.shown("Canvas/Menu/Volume_Btn/VolumeOn"));
    ASSERT_TRUE(game.click("Canvas/Menu/Volume_Btn"));
    game.run(0.1);
    EXPECT_EQ(listenerVolume(game), 1.0f);
    EXPECT_TRUE(game.shown("Canvas/Menu/Volume_Btn/VolumeOn"));

    // The store pages and the share sheet.
    ASSERT_TRUE(game.click("Canvas/Menu/Rate_Btn"));
    ASSERT_TRUE(game.click("Canvas/Menu/More_Btn"));
    ASSERT_TRUE(game.click("Canvas/Menu/Share_Btn"));
    game.run(0.1);
    EXPECT_EQ(game.count("url", {{"text", setting(game, "store.game").c_str()}}), 1);
    EXPECT_EQ(game.count("url", {{"text", setting(game, "store.developer").c_str()}}), 1);
    EXPECT_EQ(game.count("share", {{"text", setting(game, "share.text").c_str()}}), 1);

    // Free coins: a rewarded video watched to the end.
    const int coins = game.engine().prefs().getInt("Score", 0);
    ASSERT_TRUE(game.click("Canvas/Menu/Video_Btn"));
    game.run(8);
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0),
              coins + std::stoi(setting(game, "ads.rewardAmount")));

    // The offers rotate every 3 s; one promotion icon is up and opens its game's page.
    auto shownOffer = [&] {
        for (int i = 1; i <= 8; ++i) {
            if (game.shown("Canvas/Menu/Offers/Offer" + std::to_string(i))) {
                return i;
            }
        }
        return 0;
    };
    const int offer = shownOffer();
    ASSERT_NE(offer, 0);
    game.run(3.1);
    EXPECT_EQ(shownOffer(), offer % 8 + 1);
    int promo = 0;
    for (int i = 1; i <= 3; ++i) {
        promo = game.shown("Canvas/Menu/Promotion/Promo" + std::to_string(i)) ? i : promo;
    }
    ASSERT_NE(promo, 0);
    const int banners = game.count("ad", {{"unit", "banner"}, {"call", "request"}});
    ASSERT_TRUE(game.click("Canvas/Menu/Promotion/Promo" + std::to_string(promo)));
    game.run(0.1);
    EXPECT_EQ(
        game.count("url", {{"text", setting(game, "links." + std::to_string(promo)).c_str()}}), 1);
    // Back at a fresh title menu, which asks for no second small banner.
    ASSERT_TRUE(atTheTitleMenu(game));
    EXPECT_EQ(game.count("ad", {{"unit", "banner"}, {"call", "request"}}), banners);
    EXPECT_EQ(game.count("scene", {{"name", "MainMenu"}}), 2);
}

TEST(Menus, TheShowroomsButtonsAndItsBikeAndUfoAnswer) {
    play::PlayGame game(play::PlayGame::AtLaunch{});
    ASSERT_TRUE(game);
    ASSERT_TRUE(atTheTitleMenu(game));
    ASSERT_TRUE(game.click("Canvas/Menu/Play_Btn"));
    ASSERT_TRUE(game.runUntilScene("InappScene", 8));
    game.run(0.2);

    ASSERT_TRUE(game.click("Canvas/Volume_Btn"));
    EXPECT_EQ(listenerVolume(game), 0.0f);
    ASSERT_TRUE(game.click("Canvas/Volume_Btn"));
    EXPECT_EQ(listenerVolume(game), 1.0f);
    ASSERT_TRUE(game.click("Canvas/Rate_Btn"));
    ASSERT_TRUE(game.click("Canvas/More_Btn"));
    game.run(0.1);
    EXPECT_EQ(game.count("url", {{"text", setting(game, "links.5").c_str()}}), 1);
    EXPECT_EQ(game.count("url", {{"text", setting(game, "store.developer").c_str()}}), 1);

    // A robot too dear: the video offered instead, watched, and the coins are there.
    ASSERT_TRUE(game.click("Canvas/Next_Btn"));
    game.run(0.1);
    ASSERT_TRUE(game.click("Canvas/Buy_Btn"));
    game.run(0.1);
    ASSERT_TRUE(game.shown("Canvas/WatchVideo"));
    ASSERT_TRUE(game.click("Canvas/WatchVideo/Yes_Btn"));
    game.run(8);
    EXPECT_FALSE(game.shown("Canvas/WatchVideo"));
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0),
              std::stoi(setting(game, "ads.rewardAmount")));

    // A finger on the shown bike and on the shown UFO: each answers with its sound.
    ASSERT_TRUE(game.click("Canvas/Back_Btn"));
    game.run(0.1);
    for (const char* clip : {"bike_engine", "ufo_hum"}) {
        SCOPED_TRACE(clip);
        const int before = game.count("sound", {{"clip", clip}});
        for (int x = 100; x <= 1180 && game.count("sound", {{"clip", clip}}) == before; x += 40) {
            for (int y = 150; y <= 500 && game.count("sound", {{"clip", clip}}) == before;
                 y += 40) {
                game.ui().tap({static_cast<float>(x), static_cast<float>(y)});
                game.run(1.0 / 60);
            }
        }
        EXPECT_GT(game.count("sound", {{"clip", clip}}), before) << "nowhere on the screen";
    }
}

TEST(Menus, LevelSelectionGoesBackToTheShowroomAndResetsTheProgress) {
    play::PlayGame game(play::PlayGame::AtLaunch{});
    ASSERT_TRUE(game);
    game.engine().prefs().setInt("Level1", 1);
    game.engine().prefs().setInt("Level2", 1);
    game.run(2); // the launch scene's ads load
    ASSERT_TRUE(game.world().loadSceneNow("LevelSelection"));
    game.run(0.2);
    EXPECT_FALSE(game.shown("Canvas/Levels/Level3/Lock"))
        << "the level after the last completed is open";
    EXPECT_TRUE(game.shown("Canvas/Levels/Level4/Lock"));
    const int interstitials = game.count("ad", {{"unit", "interstitial"}, {"call", "show"}}) +
                              game.count("ad", {{"unit", "video"}, {"call", "show"}});
    ASSERT_TRUE(game.click("Canvas/Reset_Btn"));
    game.run(0.2);
    EXPECT_EQ(game.engine().prefs().getInt("Level2", -1), 0);
    EXPECT_FALSE(game.shown("Canvas/Levels/Level1/Lock"));
    EXPECT_TRUE(game.shown("Canvas/Levels/Level2/Lock")) << "all locked again but the first";
    ASSERT_TRUE(game.click("Canvas/Back_Btn"));
    ASSERT_TRUE(game.runUntilScene("InappScene", 1));
    EXPECT_EQ(game.count("ad", {{"unit", "interstitial"}, {"call", "show"}}) +
                  game.count("ad", {{"unit", "video"}, {"call", "show"}}),
              interstitials + 2)
        << "an interstitial (or its fallback) each time";
}

} // namespace
