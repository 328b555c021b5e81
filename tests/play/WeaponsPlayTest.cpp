// The melee weapons of the shipped city: walked over, picked up, swapped and dropped with the
// HUD's buttons, and swung at the car to beat until it is scrap.

#include "PlayGame.h"
#include "game/player/Weapon_handling.h"
#include "game/world/CarHealth_dec.h"

#include <gtest/gtest.h>

namespace {

bool shown(play::PlayGame& game, const std::string& path) {
    rc::GameObject* o = game.find(path);
    return o && o->activeInHierarchy();
}

TEST(Weapons, TheCarToBeatIsBeatenToScrapWithAPickedWeapon) {
    play::PlayGame game;
    ASSERT_TRUE(game);
    // The sword lies among the pickups north of the start.
    ASSERT_TRUE(game.walkTo({-8, 0, -40}));
    ASSERT_TRUE(game.walkTo({-8, 0, -20}));
    game.run(0.1);
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/WeaponPick_Btn"));
    game.run(0.1);
    auto* hands = game.robot()->getComponent<Weapon_handling>();
    ASSERT_EQ(hands->CurrentWeapon, 1);
    EXPECT_TRUE(shown(game, "HUD/Mobile_Buttons/WeaponDrop_Btn"));

    // Down the street to the car, and blows until it breaks: 25 hits of 4 from 100.
    for (rc::Vec3 corner : {rc::Vec3{0, 0, -20}, rc::Vec3{0, 0, -40}, rc::Vec3{18.8f, 0, -40}}) {
        ASSERT_TRUE(game.walkTo(corner));
    }
    ASSERT_TRUE(game.walkTo({18.8f, 0, -50}, 30, 0.2f));
    ASSERT_TRUE(game.face({20, 0, -50}));
    auto* car = game.world().find("CarToBeat")->getComponent<CarHealth_dec>();
    ASSERT_TRUE(car);
    for (int blow = 0; blow < 25; ++blow) {
        ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Punch_Btn"));
        game.run(0.6);
    }
    EXPECT_EQ(car->Current_Health, 0);
    EXPECT_TRUE(shown(game, "CarToBeat/Wreck"));
    EXPECT_TRUE(shown(game, "CarToBeat/FinishPoint"));
}

} // namespace
