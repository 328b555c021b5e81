/*
 * Checks the weapons: cooldowns, the choice of muzzle by tag, sounds, and how long shots and
 * impacts live. Most tests place tagged muzzles, wire a gun with counting-friendly templates,
 * advance past the first cooldown and then call the fire method directly. The results are read
 * from live root objects by name, in spawn order, and from the sound trace. The BallShots tests
 * follow the projectile instead, steering it through a tagged aim object and ending it on contact.
 */
#include "PlayerFixture.h"

#include "game/player/BallShot.h"
#include "game/player/CarOn.h"
#include "game/player/RobotShoot_Handling.h"
#include "game/player/c_MissileLauncher.h"
#include "game/player/shoot_handling.h"
#include "game/state/vGameController.h"

namespace player_test {
namespace {

class Shooting : public PlayerScene {
protected:
    // A bare object without a body: it stays where it was spawned, so its position shows which
    // muzzle it came from.
    rc::TemplateRef shot = prefab("Shot");
};

TEST_F(Shooting, RobotShotWaitsOutItsOneSecondCooldownAndBanksNoIdleTime) {
    // The mission controller only lends its current player; a staged one runs no hooks.
    auto& gc = world.stageObject("GameController").addComponent<vGameController>();
    // The controller is reached through this shared pointer. It is set before the gun is created,
    // and Current_Player follows before the first frame, so the gun can find the robot whose
    // animator plays the recoil.
    vGameControllerShared::instance = &gc;
    auto& robot = object("Robot", {}, "Player");
    auto& anim = animator(robot, {"Hit Small Front"});
    gc.Current_Player = &robot;

    object("Muzzle", {0, 1, 2}, "RoboShoot1");
    auto& gun = object("Gun").addComponent<RobotShoot_Handling>();
    gun.particle_Prefab_1 = shot;
    gun.shoot_sound = &sound(object("GunSound"), "robot_shot");
    world.advance(kFrame);

    // The start frame and these 30 make about 0.52 s since the gun appeared, so the press is
    // refused: the cooldown also applies before the first shot. The next half second brings it to
    // about 1.02 s.
    frames(0.5);
    gun.Shoot(); // within the first second
    EXPECT_EQ(count("Shot"), 0);

    frames(0.5);
    gun.Shoot();
    ASSERT_EQ(count("Shot"), 1);
    EXPECT_TRUE(rc::nearlyEqual(live("Shot")[0]->transform().position(), {0, 1, 2}));
    EXPECT_EQ(anim.currentState(), "Hit Small Front");
    EXPECT_EQ(sounds("robot_shot"), 1);

    frames(0.5);
    gun.Shoot(); // 0.5 s after the first: refused
    EXPECT_EQ(sounds("robot_shot"), 1);

    frames(10);
    gun.Shoot();
    gun.Shoot(); // the long idle time allows one shot, not several
    EXPECT_EQ(sounds("robot_shot"), 2);
    frames(0.5);
    gun.Shoot();
    EXPECT_EQ(sounds("robot_shot"), 2);
    // Together with the half second above, this is 1.0 s after the accepted shot, and the refused
    // press in between has not restarted the cooldown.
    frames(0.5);
    gun.Shoot();
    EXPECT_EQ(sounds("robot_shot"), 3);
}

// The gun gets neither a current player nor a shoot_sound here, and the shot must still spawn. The
// 1.05 s wait outlasts the first cooldown.
TEST_F(Shooting, RobotShotWithoutCurrentPlayerStillFires) {
    object("Muzzle", {}, "RoboShoot1");
    auto& gun = object("Gun").addComponent<RobotShoot_Handling>();
    gun.particle_Prefab_1 = shot;
    frames(1.05);
    gun.Shoot();
    EXPECT_EQ(count("Shot"), 1);
}

TEST_F(Shooting, TwinMuzzlePressSpawnsTwoShotsAndTwoSoundsGoneAfterOneAndAHalfSeconds) {
    object("Left", {-1, 0, 0}, "Shoot1");
    object("Right", {1, 0, 0}, "Shoot2");
    auto& gun = object("Gun").addComponent<shoot_handling>();
    gun.particle_Prefab_1 = shot;
    gun.shoot_sound = &sound(object("GunSound"), "twin_shot");
    frames(0.05);

    gun.Shoot();
    gun.Shoot(); // same frame: inside the 0.02 s cooldown
    auto shots = live("Shot");
    ASSERT_EQ(shots.size(), 2u);
    // live() keeps the order of the root list, so the "Shoot1" muzzle is served first.
    EXPECT_TRUE(rc::nearlyEqual(shots[0]->transform().position(), {-1, 0, 0}));
    EXPECT_TRUE(rc::nearlyEqual(shots[1]->transform().position(), {1, 0, 0}));
    EXPECT_EQ(shots[0]->transform().rotation(), rc::Quat::identity());
    // One sound per muzzle from a single accepted press; if the second press had counted there
    // would be four.
    EXPECT_EQ(sounds("twin_shot"), 2);

    // 1.45 s and then 1.55 s after the press, either side of the 1.5 s lifetime.
    frames(1.45);
    EXPECT_EQ(count("Shot"), 2);
    frames(0.1);
    EXPECT_EQ(count("Shot"), 0);
}

TEST_F(Shooting, TwinMuzzleWithAMuzzleMissingFiresNothing) {
    for (const char* present : {"Shoot1", "Shoot2"}) {
        SCOPED_TRACE(present);
        auto& muzzle = object("Muzzle", {}, present);
        auto& gun = object("Gun").addComponent<shoot_handling>();
        gun.particle_Prefab_1 = shot;
        gun.shoot_sound = &sound(object("GunSound"), "twin_shot");
        frames(0.05);
        // The trace keeps growing across both passes, so the press is compared with the count just
        // before it.
        int soundsBefore = sounds("twin_shot");
        gun.Shoot();
        world.advance(kFrame);
        EXPECT_EQ(count("Shot"), 0);
        EXPECT_EQ(sounds("twin_shot"), soundsBefore);
        // The muzzle must go before the next pass. Otherwise both tags would be present and the
        // gun would rightly fire.
        world.destroy(muzzle);
        world.destroy(gun.gameObject());
        world.advance(kFrame);
    }
}

TEST_F(Shooting, LauncherAlternatesLaunchPointsWithAFlashOnTheLauncher) {
    // This point alone is turned, so the rotation check on the first missile shows that shots take
    // over their launch point's rotation.
    object("A", {5, 0, 0}, "Shoot1").transform().setEulerAngles({0, 90, 0});
    object("B", {-5, 0, 0}, "Shoot2");
    auto& launcherObject = object("Launcher");
    auto& launcher = launcherObject.addComponent<c_MissileLauncher>();
    // Two slots, so 0 and 1 are the valid arguments of ShootTorret.
    launcher.missileType = {prefab("Javelin"), prefab("Raceme")};
    launcher.muzzel_Prefb = prefab("Flash");
    world.advance(kFrame);

    launcher.ShootTorret(1);
    launcher.ShootTorret(1);
    launcher.ShootTorret(1);
    auto missiles = live("Raceme");
    ASSERT_EQ(missiles.size(), 3u);
    EXPECT_FLOAT_EQ(missiles[0]->transform().position().x, 5);
    EXPECT_FLOAT_EQ(missiles[1]->transform().position().x, -5);
    EXPECT_FLOAT_EQ(missiles[2]->transform().position().x, 5);
    EXPECT_TRUE(rc::nearlyEqual(missiles[0]->transform().rotation(), rc::Quat::euler(0, 90, 0)));
    EXPECT_EQ(launcherObject.transform().childCount(), 3u); // the flashes follow the launcher

    launcher.ShootTorret(2); // no such slot: nothing, and the next point stays "Shoot2"
    launcher.ShootTorret(0);
    ASSERT_EQ(count("Javelin"), 1);
    EXPECT_FLOAT_EQ(live("Javelin")[0]->transform().position().x, -5);
}

// The aim object is tagged for the component; the shot flies along its forward axis.
class BallShots : public PlayerScene {
protected:
    rc::TemplateRef impact = prefab("Impact");

    // Creates the aim object before the shot, so it is in the scene when the shot looks for its
    // tag, and adds the body before the shot component. The caller must advance a frame for the
    // shot to start. The returned reference is valid only while the ball lives.
    template <class Shot> Shot& fire(const std::string& aimTag, rc::Vec3 at, rc::GameObject*& aim) {
        aim = &object("Aim", {0, 0, 0}, aimTag);
        auto& ball = object("Ball", at);
        flyingBody(ball);
        auto& s = ball.addComponent<Shot>();
        s.fireHitEffect = impact;
        return s;
    }
};

TEST_F(BallShots, PassesThePlayersAndPlanesAndEndsOnAnythingElse) {
    rc::GameObject* aim = nullptr;
    auto& shot = fire<Robot_Fire_Objcet>("tank_direction", {}, aim);
    world.advance(kFrame);
    for (const char* tag : {"Player", "Player1", "E_Plane"}) {
        // These objects have no collider, so the contacts are the ones the test reports by hand.
        auto& other = object(std::string("Other_") + tag, {0, 0, 3}, tag);
        shot.onCollision({&other, nullptr, {}, {}});
        world.advance(kFrame);
        EXPECT_EQ(count("Impact"), 0) << tag;
        EXPECT_EQ(count("Ball"), 1) << tag;
    }
    auto& wall = object("Wall", {0, 0, 3});
    shot.onCollision({&wall, nullptr, {}, {}});
    shot.onCollision({&wall, nullptr, {}, {}}); // a second contact of the same step
    world.advance(kFrame);
    EXPECT_EQ(count("Ball"), 0);
    EXPECT_EQ(count("Impact"), 1);
    // With the frame above, the impact is about 0.97 s old here and about 1.07 s after the next
    // step, around its 1 s lifetime.
    frames(0.95);
    EXPECT_EQ(count("Impact"), 1);
    frames(0.1);
    EXPECT_EQ(count("Impact"), 0);
}

TEST_F(BallShots, FlyingIntoAWallEndsTheShotWithOneImpactThere) {
    rc::GameObject* aim = nullptr;
    fire<Tank_Move_Ball>("bike_Fire_Direction", {}, aim);
    object("Wall", {0, 0, 6}).addComponent<rc::BoxCollider>().size = {10, 10, 1};
    frames(0.6); // 80 N on 1 kg reaches the wall after about 0.37 s
    EXPECT_EQ(count("Ball"), 0);
    auto impacts = live("Impact");
    ASSERT_EQ(impacts.size(), 1u);
    // The wall's near face is at 6 - 0.5 = 5.5, and the ball's radius of 0.2 stops its centre at
    // about 5.3.
    EXPECT_NEAR(impacts[0]->transform().position().z, 5.3, 0.5);
}

TEST_F(BallShots, TurningTheAimObjectTurnsShotsInFlight) {
    rc::GameObject* aim = nullptr;
    auto& shot = fire<Robot_Fire_Objcet>("tank_direction", {}, aim);
    auto* body = shot.gameObject().getComponent<rc::Rigidbody>();
    frames(0.5);
    EXPECT_GT(body->velocity().z, 1);
    EXPECT_NEAR(body->velocity().x, 0, 1e-3);

    // Turned in mid-flight: the shot has to read the aim direction again while flying, for its
    // push and for its own rotation, and not keep the one it had at launch.
    aim->transform().setEulerAngles({0, 90, 0}); // now east
    float eastBefore = body->velocity().x;
    frames(1);
    EXPECT_GT(body->velocity().x, eastBefore + 10);
    EXPECT_TRUE(rc::nearlyEqual(shot.transform().rotation(), rc::Quat::euler(0, 90, 0)));
}

TEST_F(Shooting, TankShootingFiresFourShotsGoneThreeSecondsLater) {
    for (int i = 1; i <= 4; ++i) {
        // Muzzle i stands at x = i, so the x position of each shot gives both its muzzle and its
        // place in the firing order.
        object("Muzzle" + std::to_string(i), {float(i), 0, 0}, "Shoot" + std::to_string(i));
    }
    auto& car = object("Car").addComponent<CarOn>();
    car.Shoot_prefab = shot;
    car.fire_sound = &sound(object("CarSound"), "tank_fire");
    world.advance(kFrame);

    car.tank_shooting();
    auto shots = live("Shot");
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(shots[static_cast<std::size_t>(i)]->transform().position().x, float(i + 1));
    }
    EXPECT_EQ(sounds("tank_fire"), 1);
    // 2.95 s and then 3.05 s after firing, around the 3 s lifetime. All four shots share that
    // lifetime but only one sound.
    frames(2.95);
    EXPECT_EQ(count("Shot"), 4);
    frames(0.1);
    EXPECT_EQ(count("Shot"), 0);
}

} // namespace
} // namespace player_test
