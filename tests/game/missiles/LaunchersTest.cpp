// Turrets, the simple launcher, tanks, their turrets' aim and the tank spawner.

#include "MissileFixture.h"

#include "game/missiles/GameController.h"
#include "game/missiles/HitPoint.h"
#include "game/missiles/SimpleLauncher.h"
#include "game/missiles/TankEnemy.h"
#include "game/missiles/Torret.h"
#include "game/missiles/TurretAim.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshAgent.h"

using namespace Missiles;
using namespace missiles_test;
using rc::Vec3;

namespace {

class Turret : public MissileWorld {
protected:
    Turret() {
        input = &world.addSystem<rc::InputSystem>();
        auto& o = object("turret");
        turret = &o.addComponent<Torret>();
        turret->missileType = {marker("Shot"), marker("Other")};
        turret->explotionLaunchPrefab = marker("Flash");
    }
    std::vector<rc::ObjectRef> points(const std::string& name, int n) {
        std::vector<rc::ObjectRef> out;
        for (int k = 0; k < n; ++k) {
            out.emplace_back(&object(name + std::to_string(k), {static_cast<float>(k), 0, 0}));
        }
        return out;
    }
    // Where each "Shot" was fired from, by launch point name.
    std::vector<float> shotXs() const {
        std::vector<float> xs;
        for (rc::GameObject* s : spawned("Shot")) {
            xs.push_back(s->transform().position().x);
        }
        return xs;
    }
    rc::InputSystem* input = nullptr;
    Torret* turret = nullptr;
};

TEST_F(Turret, YawIsClampedAtFortyFiveAndSpringsBackToFortyFour) {
    for (float axis : {1.0f, -1.0f}) {
        input->setAxis("Horizontal", axis);
        step(); // the axis is read in the frame update, after this frame's physics step
        turret->transform().setRotation(rc::Quat::identity());
        step();
        EXPECT_NEAR(yawOf(turret->transform()), 1.2f * axis, 1e-3f) << "60 degrees/s at full input";
        std::vector<float> yaws;
        for (int n = 0; n < 60; ++n) {
            step();
            yaws.push_back(yawOf(turret->transform()));
        }
        for (float yaw : yaws) {
            ASSERT_LT(std::fabs(yaw), 45.0f) << axis;
        }
        // 43.2, 44.4, then each step turns past 45 and is set back to 44.
        EXPECT_NEAR(yaws[35], 44.4f * axis, 1e-2f);
        for (std::size_t n = 36; n < yaws.size(); ++n) {
            ASSERT_NEAR(yaws[n], 44 * axis, 1e-3f) << "step " << n;
        }
    }
}

TEST_F(Turret, LaunchPointCursorIsSharedAndWrappedByEachArray) {
    turret->launchPositionTorret = points("main", 3);
    turret->launchPositionSide = points("side", 2);
    turret->ShootTorret(0);
    turret->ShootTorret(0);
    turret->ShootTorret(0);
    turret->ShootSideTorret(0); // cursor 3 wraps for two side points
    turret->ShootSideTorret(0);
    turret->ShootTorret(0);
    EXPECT_EQ(shotXs(), (std::vector<float>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(count("Flash"), 6u);
    for (rc::GameObject* f : spawned("Flash")) {
        EXPECT_EQ(f->transform().parent(), &turret->transform()) << "the flash rides on the turret";
    }
}

TEST_F(Turret, UpFireHasNoFlashAndBadSlotsFireNothing) {
    turret->launchPositionUp = points("up", 2);
    turret->launchPositionSideNormal = points("normal", 1);
    turret->ShootUpTorret(1);
    EXPECT_EQ(count("Other"), 1u);
    EXPECT_EQ(count("Flash"), 0u);
    turret->ShootUpTorret(2);
    turret->ShootUpTorret(-1);
    EXPECT_EQ(count("Other") + count("Shot"), 1u);
    turret->ShootUpTorret(0);
    EXPECT_EQ(spawned("Shot").at(0)->transform().position().x, 1.0f)
        << "bad slots leave the cursor";
    turret->ShootTorret(0); // no main launch points: wraps the cursor, fires nothing
    EXPECT_EQ(count("Other") + count("Shot"), 2u);
    turret->ShootUpTorret(0);
    EXPECT_EQ(spawned("Shot").at(1)->transform().position().x, 0.0f);
    turret->ShootSideTorretNormalBullet(0);
    EXPECT_EQ(count("Flash"), 1u);
}

TEST_F(Turret, SimpleLauncherFiresOncePerPress) {
    auto& launcher = object("launcher", {0, 1, 0}).addComponent<SimpleLauncher>();
    launcher.proyectile = marker("Shot");
    step();
    EXPECT_EQ(count("Shot"), 0u);
    input->pressButton("Fire1");
    step();
    step();
    EXPECT_EQ(count("Shot"), 1u);
    EXPECT_EQ(spawned("Shot")[0]->transform().position(), (Vec3{0, 1, 0}));
}

// ---------------------------------------------------------------- tanks

// A seed whose first draw from range(0, 3) is wanted.
std::uint64_t seedStartingAt(int first) {
    for (std::uint64_t seed = 1;; ++seed) {
        rc::Random r(seed);
        if (r.range(0, 3) == first) {
            return seed;
        }
    }
}

TEST(Tank, VisitsThePathPointsInOrderFromARandomStart) {
    rc::World w(seedStartingAt(1));
    // Points close to the tank: without navigation the remaining distance is the straight
    // distance, so every step counts as an arrival.
    const Vec3 a{0, 0, 0.5f}, b{0, 0, 0.6f}, c{0, 0, 0.7f};
    for (Vec3 p : {a, b, c}) {
        auto& o = w.createObject("point");
        o.setTag("PathPoint");
        o.transform().setPosition(p);
    }
    auto& o = w.createObject("tank");
    auto& agent = o.addComponent<rc::NavMeshAgent>();
    auto& tank = o.addComponent<TankEnemy>();
    tank.speed = 7;
    w.advance(0); // the start pass alone
    std::vector<Vec3> seen{agent.destination()};
    for (int n = 0; n < 8; ++n) {
        w.advance(0.02);
        seen.push_back(agent.destination());
    }
    // Start at B; B again on arrival, then C, a step without a new one, then A, B, C ...
    EXPECT_EQ(seen, (std::vector<Vec3>{b, b, c, c, a, b, c, c, a}));
    EXPECT_EQ(agent.speed, 7.0f);
    EXPECT_GE(agent.avoidancePriority, 1);
    EXPECT_LE(agent.avoidancePriority, 99);
    EXPECT_EQ(tank.pathPoints.size(), 3u);
}

TEST(Tank, WithoutAgentOrPathPointsItStandsStill) {
    rc::World w;
    auto& bare = w.createObject("tank").addComponent<TankEnemy>();
    auto& o = w.createObject("tank2");
    auto& agent = o.addComponent<rc::NavMeshAgent>();
    o.addComponent<TankEnemy>();
    w.advance(0.1);
    EXPECT_TRUE(bare.pathPoints.empty());
    EXPECT_FALSE(agent.hasDestination());
}

TEST(Tank, HitTwiceAtZeroExplodesOnce) {
    rc::World w;
    auto& o = w.createObject("tank");
    o.setTag("Enemy");
    auto& hp = o.addComponent<HitPoint>();
    auto& tank = o.addComponent<TankEnemy>();
    tank.explotionPrefabs = marker("Boom");
    w.advance(0.02);
    hp.ApplyDamage(100);
    hp.ApplyDamage(10); // same step, before removal
    EXPECT_TRUE(tank.dead);
    EXPECT_EQ(w.findAllWithTag("Boom").size(), 1u);
    rc::ObjectRef self = &o;
    w.advance(0.02);
    EXPECT_FALSE(self);
}

TEST(TankSpawner, ThreeTanksAtOneSpawnPoint) {
    rc::World w;
    auto& point = w.createObject("spawn");
    point.transform().setPosition({4, 0, 2});
    point.transform().setRotation(rc::Quat::euler(0, 90, 0));
    auto& gc = w.createObject("gc").addComponent<GameController>();
    gc.SpawnEnemyTank();
    EXPECT_EQ(w.findAllWithTag("Tank").size(), 0u) << "no template: nothing";
    gc.enemyTankPrefab = marker("Tank");
    gc.SpawnEnemyTank();
    EXPECT_EQ(w.findAllWithTag("Tank").size(), 0u) << "no spawn points: nothing";
    gc.spawnPoint = {&point};
    gc.SpawnEnemyTank();
    ASSERT_EQ(w.findAllWithTag("Tank").size(), 3u);
    for (rc::GameObject* t : w.findAllWithTag("Tank")) {
        EXPECT_EQ(t->transform().position(), (Vec3{4, 0, 2}));
        EXPECT_TRUE(rc::nearlyEqual(t->transform().rotation(), rc::Quat::euler(0, 90, 0)));
    }
}

// A tank's turret on its hull: it turns towards the nearest target in range at its own rate,
// and turns with the hull while nothing is in range.
TEST_F(Turret, TankTurretTurnsTowardsTheNearestTargetInRangeAtItsRate) {
    auto& hull = object("hull");
    auto& top = world.createObject("top", &hull.transform());
    auto& aim = top.addComponent<TurretAim>();
    aim.turnSpeed = 90;
    aim.range = 30;
    object("far", {0, 0, -40}, "Player1");
    step();
    EXPECT_TRUE(rc::nearlyEqual(top.transform().rotation(), rc::Quat::identity()))
        << "out of range";

    // Due east and above it: it only turns about the vertical, 45 of the 90 degrees in half a
    // second.
    auto& near = object("near", {20, 5, 0}, "Player1");
    step(25);
    EXPECT_NEAR(top.transform().eulerAngles().y, 45, 1.0f);
    EXPECT_NEAR(top.transform().eulerAngles().x, 0, 1e-3f);
    step(50);
    EXPECT_NEAR(top.transform().eulerAngles().y, 90, 0.01f);

    near.setActive(false);
    hull.transform().setRotation(rc::Quat::euler(0, 30, 0));
    step();
    EXPECT_NEAR(top.transform().eulerAngles().y, 120, 0.01f) << "stays put on the hull";
}

// A shot from a turret with a shell kicks its barrel back: its animation controller plays the
// fire state, once per shot.
TEST_F(Turret, EachShotOfATankTurretPlaysItsRecoil) {
    auto& top = object("top");
    auto& recoil = top.addComponent<rc::Animator>();
    recoil.states = {{"Idle", 1, true}, {"Fire", 0.8f, false}};
    auto& aim = top.addComponent<TurretAim>();
    aim.shell = marker("Shot");
    aim.reload = 1;
    object("target", {0, 0, 20}, "Player1");
    step(40); // 0.8 s: still reloading
    EXPECT_TRUE(spawned("Shot").empty());
    EXPECT_EQ(recoil.currentState(), "Idle");
    step(15);
    EXPECT_EQ(spawned("Shot").size(), 1u);
    EXPECT_EQ(recoil.currentState(), "Fire");
    EXPECT_EQ(recoil.playCount(), 1u);
}

} // namespace
