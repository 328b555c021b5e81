// The melee weapons of the shipped city: walked over, picked up, swapped and dropped with the
// HUD's buttons, and swung at the car to beat until it is scrap.

#include "PlayGame.h"

#include "game/player/Weapon_handling.h"
#include "game/world/CarHealth_dec.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(game.shown("HUD/Mobile_Buttons/WeaponDrop_Btn"));

    // Down the street to the car, up against its side (it is solid), and blows until it
    // breaks: 25 hits of 4 from 100.
    for (rc::Vec3 corner : {rc::Vec3{0, 0, -20}, rc::Vec3{0, 0, -40}, rc::Vec3{18.8f, 0, -40}}) {
        ASSERT_TRUE(game.walkTo(corner));
    }
    ASSERT_TRUE(game.walkTo({17.5f, 0, -50}, 30, 0.2f));
    ASSERT_TRUE(game.walkTowards({20, 0, -50}, 0.5));
    ASSERT_TRUE(game.face({20, 0, -50}));
    auto* car = game.world().find("CarToBeat")->getComponent<CarHealth_dec>();
    ASSERT_TRUE(car);
    for (int blow = 0; blow < 25; ++blow) {
        ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Punch_Btn"));
        game.run(0.6);
    }
    EXPECT_EQ(car->Current_Health, 0);
    EXPECT_TRUE(game.shown("CarToBeat/Wreck"));
    EXPECT_TRUE(game.shown("CarToBeat/FinishPoint"));
}

// The weapon pickup lying within reach of a point, of the given kind (by its name).
rc::GameObject* pickupNear(play::PlayGame& game, const std::string& name, rc::Vec3 at) {
    for (rc::GameObject* root : game.world().roots()) {
        if (root->name() == name && !root->isDestroying() &&
            rc::distance(root->transform().position(), at) < 0.5f) {
            return root;
        }
    }
    return nullptr;
}

TEST(Weapons, AWeaponIsSwappedForAnotherAndDroppedWhereTheRobotStands) {
    play::PlayGame game;
    ASSERT_TRUE(game);
    const rc::Vec3 sword = game.world().find("SwordPickup")->transform().position();
    const rc::Vec3 hammer = game.world().find("HammerPickup")->transform().position();
    auto* hands = game.robot()->getComponent<Weapon_handling>();
    ASSERT_TRUE(game.walkTo({sword.x, 0, -40}));
    ASSERT_TRUE(game.walkTo(sword, 30, 0.2f));
    game.run(0.1);
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/WeaponPick_Btn"));
    game.run(0.1);
    ASSERT_EQ(hands->CurrentWeapon, 1);

    // The hammer lies next along the row: the sword is put down where the hammer lay.
    ASSERT_TRUE(game.walkTo(hammer, 30, 0.2f));
    game.run(0.1);
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/WeaponPick_Btn"));
    game.run(0.1);
    EXPECT_EQ(hands->CurrentWeapon, 2);
    EXPECT_TRUE(hands->Weapon2->gameObject().activeInHierarchy());
    EXPECT_FALSE(hands->Weapon1->gameObject().activeInHierarchy());
    EXPECT_EQ(pickupNear(game, "HammerPickup", hammer), nullptr) << "the hammer was taken";
    EXPECT_NE(pickupNear(game, "Sword", hammer), nullptr) << "the sword lies where the hammer lay";

    // A few steps on, the hammer is dropped at the robot's feet.
    ASSERT_TRUE(game.walkTo({hammer.x, 0, hammer.z - 4}));
    const rc::Vec3 feet = game.robot()->transform().position();
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/WeaponDrop_Btn"));
    game.run(0.1);
    EXPECT_EQ(hands->CurrentWeapon, 0);
    EXPECT_FALSE(hands->Weapon2->gameObject().activeInHierarchy());
    EXPECT_FALSE(game.shown("HUD/Mobile_Buttons/WeaponDrop_Btn"));
    EXPECT_NE(pickupNear(game, "Hammer", feet), nullptr) << "the hammer lies at the robot's feet";
}

} // namespace
