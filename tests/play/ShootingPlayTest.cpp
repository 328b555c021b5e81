// Every shot and missile the player fires from the HUD (and the mouse's "Fire1"), from every
// form and seat: it leaves its muzzle, flies, and hurts the enemies of the first mission.

#include "PlayGame.h"

#include "platform/packages/EnemyAI.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// On foot, turned to the nearest soldier: the robot's ball shot flies where it faces (and is
// ready one second after the start).
bool robotForm(play::PlayGame& game) {
    game.run(1.2);
    rc::EnemyAI* target = game.nearestEnemy(game.robot()->transform().position());
    return target && game.face(target->transform().position());
}

bool rideTheBike(play::PlayGame& game) {
    if (!game.click("HUD/Mobile_Buttons/Bike_Btn")) {
        return false;
    }
    game.run(2.3);
    return true;
}

bool flyTheUfo(play::PlayGame& game) {
    if (!game.click("HUD/Mobile_Buttons/UFO_Btn")) {
        return false;
    }
    game.run(2.2);
    // Up over the gate: the air-to-air missile drops before it chases.
    if (!game.stick("Joystick_UpDown", 0, 1)) {
        return false;
    }
    game.run(1.5);
    return game.stick("Joystick_UpDown", 0, 0);
}

bool driveTheCar(play::PlayGame& game) {
    // The first vehicle is parked west of the start, facing north. The robot draws the
    // soldiers onto the street ahead of it, walks back to it with them on its heels, and gets
    // in: they stand before the guns.
    auto soldierClose = [&](float within) {
        rc::EnemyAI* e = game.nearestEnemy(game.robot()->transform().position());
        return e && rc::distance(e->transform().position(), game.robot()->transform().position()) <
                        within;
    };
    if (!game.walkTo({-16, 0, -40}) || !game.walkTo({-20, 0, -30}) ||
        !game.runUntil([&] { return soldierClose(4); }, 20) || !game.walkTo({-20, 0, -44.2f})) {
        return false;
    }
    const bool cornered = game.runUntil([&] { return soldierClose(2.5f); }, 20);
    if (!cornered || !game.click("HUD/DriveButtons/Drive1_Btn")) {
        return false;
    }
    game.run(0.1);
    return true;
}

struct Shot {
    const char* name;
    bool (*seat)(play::PlayGame&);
    const char* button;   // a HUD button, or "Fire1" for the mouse's fire
    const char* shotName; // what leaves the muzzle
};

TEST(Shooting, EveryShotAndMissileOfTheHudFliesAndHurtsTheEnemies) {
    const Shot shots[] = {
        {"robot shot", robotForm, "HUD/Mobile_Buttons/Fire_Btn", "RobotBall"},
        {"robot missile", robotForm, "HUD/Mobile_Buttons/Missile_Btn", "PlayerMissile"},
        {"robot cluster", robotForm, "HUD/Mobile_Buttons/Cluster_Btn", "ClusterMissile"},
        {"robot Fire1", robotForm, "Fire1", "PlayerMissile"},
        {"turret M1", robotForm, "HUD/Mobile_Buttons/TurretButtons/Missile1_Btn", "PlayerMissile"},
        {"turret M2", robotForm, "HUD/Mobile_Buttons/TurretButtons/Missile2_Btn",
         "RicochetMissile"},
        {"turret M3", robotForm, "HUD/Mobile_Buttons/TurretButtons/Missile3_Btn", "CarrierMissile"},
        {"turret M4", robotForm, "HUD/Mobile_Buttons/TurretButtons/Missile4_Btn", "PayloadMissile"},
        {"turret M5", robotForm, "HUD/Mobile_Buttons/TurretButtons/Missile5_Btn", "LowFlyMissile"},
        {"bike fire", rideTheBike, "HUD/BikeCanvas/BikeControl/BikeFire_Btn", "BikeBall"},
        {"bike Fire1", rideTheBike, "Fire1", "JavelinMissile"},
        {"UFO fire", flyTheUfo, "HUD/JetCanvas/UFOFire_Btn", "AirToAirMissile"},
        {"UFO Fire1", flyTheUfo, "Fire1", "AirToAirMissile"},
        {"car guns", driveTheCar, "HUD/CarCanvas1/CarGuns1_Btn", "RobotBall"},
        {"car rapid fire", driveTheCar, "HUD/CarCanvas1/CarRapid1_Btn", "RobotBall"},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        play::PlayGame game;
        ASSERT_TRUE(game);
        ASSERT_TRUE(shot.seat(game));
        const float before = game.enemyLosses();
        if (std::string(shot.button) == "Fire1") {
            game.press("Fire1");
        } else {
            ASSERT_TRUE(game.click(shot.button));
        }
        game.run(0.05);
        EXPECT_NE(game.world().find(shot.shotName), nullptr) << "in flight";
        game.run(6);
        EXPECT_GT(game.enemyLosses(), before) << "an enemy was hit";
    }
}

} // namespace
