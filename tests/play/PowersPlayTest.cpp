// The robot's powers in the shipped city: the fire ball of the even levels, the flame and the
// spell their pickups reveal, the snow spray of the zone by the burning bus, and a parked car
// grabbed and thrown, each used from the HUD and doing what it is for.

#include "PlayGame.h"

#include "game/world/Bus_Health.h"
#include "platform/packages/EnemyAI.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Where the soldier nearest to the robot stands (far away when none is left).
rc::Vec3 nearestSoldier(play::PlayGame& game) {
    rc::EnemyAI* e = game.nearestEnemy(game.robot()->transform().position());
    // With no soldier left this gives a point about a billion units off, so a wait for one to come
    // close times out and fails instead of reading a null pointer.
    return e ? e->transform().position() : rc::Vec3{1e9f, 0, 1e9f};
}

// Shown (as the game has it: the robot's controls may be away for a story panel) and pressable.
bool ready(play::PlayGame& game, const std::string& button) {
    rc::GameObject* o = game.find(button);
    return o && o->activeSelf() && o->getComponent<rc::Button>()->interactable;
}

TEST(Powers, TheFireBallOfAnEvenLevelWindsUpFliesAndBurnsASoldierThenRecharges) {
    play::PlayGame game(2);
    ASSERT_TRUE(game);
    const std::string button = "HUD/Mobile_Buttons/Power1_Btn";
    ASSERT_TRUE(ready(game, button)) << "shown on even levels";
    ASSERT_TRUE(game.face(nearestSoldier(game)));
    const float before = game.enemyLosses();
    ASSERT_TRUE(game.click(button));
    game.run(0.5);
    EXPECT_EQ(game.world().find("FireBall"), nullptr) << "still winding up";
    EXPECT_FALSE(ready(game, button));
    game.run(0.4);
    EXPECT_NE(game.world().find("FireBall"), nullptr) << "launched";
    game.run(3);
    EXPECT_GT(game.enemyLosses(), before) << "a soldier burnt";
    EXPECT_EQ(game.world().find("FireBall"), nullptr) << "gone 3 s after its launch";
    game.run(1.2);
    EXPECT_TRUE(ready(game, button)) << "recharged 4.95 s after the press";
    EXPECT_FLOAT_EQ(game.find(button)->getComponent<rc::Image>()->fillAmount(), 1.0f);
}

TEST(Powers, ThePickupsRevealTheirButtonsAndTheFlameAndTheSpellBurnTheSoldiersAround) {
    struct Power {
        const char* button;
        const char* pickup; // the spell is bumped into, the others walked through
    };
    const Power powers[] = {
        {"HUD/Mobile_Buttons/FireFlame_Btn", "FireFlamePowerPickup"},
        {"HUD/Mobile_Buttons/MegicSpell_Btn", "LightPowerPickup"},
        {"HUD/Mobile_Buttons/Power1_Btn", "FireBallPowerPickup"}}; // odd level: by its pickup
    for (const Power& power : powers) {
        SCOPED_TRACE(power.button);
        play::PlayGame game(1);
        ASSERT_TRUE(game);
        EXPECT_FALSE(game.shown(power.button));
        rc::GameObject* pickup = game.world().find(power.pickup);
        ASSERT_TRUE(pickup);
        ASSERT_TRUE(game.walkTo(pickup->transform().position(), 30, 0.3f));
        game.run(0.3);
        EXPECT_TRUE(ready(game, power.button));
        // Among the soldiers, who have followed the robot.
        ASSERT_TRUE(game.runUntil(
            [&] {
                return rc::distance(nearestSoldier(game), game.robot()->transform().position()) < 3;
            },
            20));
        ASSERT_TRUE(game.face(nearestSoldier(game)));
        const float before = game.enemyLosses();
        ASSERT_TRUE(game.click(power.button));
        game.run(2);
        EXPECT_GT(game.enemyLosses(), before);
        EXPECT_FALSE(ready(game, power.button)) << "recharging";
    }
}

TEST(Powers, TheSnowSprayPutsTheBurningBusOutAndTheZoneGivesThePunchBack) {
    play::PlayGame game(1);
    ASSERT_TRUE(game);
    auto* bus = game.world().find("BurningBus")->getComponent<Bus_Health>();
    ASSERT_TRUE(bus);
    // The score is read first because only the gain is tested, whatever the preferences already
    // held.
    const int coins = game.engine().prefs().getInt("Score", 0);
    // The zone lies south of the bus; the robot walks in to its far side and turns to the bus.
    ASSERT_TRUE(game.walkTo({-12, 0, -40}));
    ASSERT_TRUE(game.walkTo({-12, 0, -71.5f}));
    ASSERT_TRUE(game.walkTo({-20, 0, -71.5f}));
    // The target shares the robot's x of -20, so it turns straight along +z.
    ASSERT_TRUE(game.face({-20, 0, -60}));
    game.run(0.1);
    EXPECT_TRUE(game.shown("HUD/Mobile_Buttons/Snow_Btn"));
    EXPECT_FALSE(game.shown("HUD/Mobile_Buttons/Punch_Btn")) << "the snow takes the punch's place";
    // Spraying stops once enough hits have landed. The cap of three makes a spray that never hits
    // fail below instead of looping forever.
    for (int spray = 0; spray < 3 && bus->particleCount < Bus_Health::kFireOutHits; ++spray) {
        ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Snow_Btn"));
        game.run(4);
    }
    EXPECT_GE(bus->particleCount, Bus_Health::kFireOutHits) << "the fire is out";
    EXPECT_TRUE(game.shown("BurningBus/BusPoint"));
    EXPECT_FALSE(game.shown("SnowZone/SnowPoint"));
    for (const char* flame : {"Fire", "Fire1", "Smoke"}) {
        EXPECT_FALSE(game.find(std::string("BurningBus/") + flame)
                         ->getComponent<rc::ParticleSystem>()
                         ->isPlaying())
            << flame << " burns on";
    }
    // Equality, not "at least": an award paid twice would fail too.
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins + Bus_Health::kAward);
    ASSERT_TRUE(game.walkTo({-12, 0, -71.5f}));
    game.run(0.1);
    EXPECT_FALSE(game.shown("HUD/Mobile_Buttons/Snow_Btn"));
    EXPECT_TRUE(game.shown("HUD/Mobile_Buttons/Punch_Btn"));
}

TEST(Powers, AParkedCarIsGrabbedAndThrownTheWayTheRobotFaces) {
    play::PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* parked = game.world().find("PickableCar1");
    ASSERT_TRUE(parked);
    const rc::Vec3 car = parked->transform().position();
    ASSERT_TRUE(game.walkTo({car.x - 2.2f, 0, -40}));
    // The last leg keeps x fixed 2.2 to the west of the car, so the robot comes up beside it
    // rather than into it.
    ASSERT_TRUE(game.walkTo({car.x - 2.2f, 0, car.z}));
    ASSERT_TRUE(game.face({car.x - 2.2f, 0, car.z + 10})); // north, along the street
    game.run(0.1);
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/CarPick_Btn"));
    game.run(1.35);
    rc::GameObject* thrown = game.world().find("ThrownCar1");
    ASSERT_TRUE(thrown) << "the copy appears over the robot";
    EXPECT_FALSE(parked->activeInHierarchy()) << "the parked car is taken";
    // Copied while the car is held, this is the base for both the stillness check and the distance
    // flown.
    const rc::Vec3 held = thrown->transform().position();
    game.run(0.8);
    EXPECT_LT(rc::distance(thrown->transform().position(), held), 0.1f) << "held over the head";
    game.run(1.5);
    const rc::Vec3 flown = thrown->transform().position() - held;
    EXPECT_GT(flown.z, 3.0f) << "thrown north, the robot's way";
    // Sideways drift must stay under half the forward flight: 8 north allows less than 4 east or
    // west.
    EXPECT_LT(std::abs(flown.x), flown.z / 2);
    // This brings the time since the click to 12.45 s, so a throw by 2.45 s has had its 10 s. The
    // car is then looked up by name, as the old pointer may no longer be valid.
    game.run(8.8);
    EXPECT_EQ(game.world().find("ThrownCar1"), nullptr) << "gone 10 s after the throw";
}

} // namespace
