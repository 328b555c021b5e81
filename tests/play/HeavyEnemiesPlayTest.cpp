// The heavy enemies of the later levels, played: the player's missiles find a driving tank
// and wear its hit points down until it blows up, the tanks' shells and the enemy launchers'
// salvos find the player and hurt it, and the tank call brings three more tanks onto the path.

#include "tests/play/PlayGame.h"

#include "game/missiles/BaseMissile.h"
#include "game/missiles/HitPoint.h"
#include "game/missiles/Torret.h"
#include "game/missiles/TurretAim.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/HealthController.h"
#include "platform/ui/TextMesh.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using play::PlayGame;

struct Launcher {
    const char* name;
    std::function<void(PlayGame&)> fire;
};

TEST(HeavyEnemiesPlay, ATankDiesToThePlayersMissiles) {
    const Launcher launchers[] = {
        {"the robot's launcher (Fire1)", [](PlayGame& game) { game.press("Fire1"); }},
        {"the missile button",
         [](PlayGame& game) { game.click("HUD/Mobile_Buttons/Missile_Btn"); }},
    };
    for (const Launcher& launcher : launchers) {
        SCOPED_TRACE(launcher.name);
        PlayGame game(4);
        ASSERT_TRUE(game);
        rc::GameObject* tank = game.find("Level4/Tank1");
        ASSERT_NE(tank, nullptr);
        const rc::Ref<rc::GameObject> alive(tank);
        const auto* points = tank->getComponent<Missiles::HitPoint>();
        ASSERT_NE(points, nullptr);

        // Shot after shot from 12 m behind the driving tank, on its far side from the soldiers,
        // so that it is the nearest target.
        rc::Vec3 last = tank->transform().position();
        int shots = 0;
        bool sawFirstHit = false;
        for (; shots < 8 && alive; ++shots) {
            last = tank->transform().position();
            game.placeRobot(last + rc::Vec3{0, 0, 12}, last);
            launcher.fire(game);
            game.runUntil([&] { return !alive; }, 0.6);
            if (alive && points->CurrentPoint == 30 && !sawFirstHit) {
                sawFirstHit = true;
                // The first hit: its damage pops up over the tank and the bar shows 3/4.
                rc::GameObject* popup = game.world().find("DamagePopup");
                ASSERT_NE(popup, nullptr);
                EXPECT_EQ(popup->transform()
                              .children()
                              .front()
                              ->gameObject()
                              .getComponent<rc::TextMesh>()
                              ->text,
                          "10");
                EXPECT_FLOAT_EQ(points->CurrentHitPoint->transform().localScale().x, 0.75f);
            }
        }
        EXPECT_TRUE(sawFirstHit);
        EXPECT_FALSE(alive) << "hit points left: " << (alive ? points->CurrentPoint : 0)
                            << " after " << shots << " missiles";
        // 40 hit points, 10 a missile: four hits, a miss or two allowed.
        EXPECT_LE(shots, 6);
        rc::GameObject* blast = game.world().find("BigExplosion");
        ASSERT_NE(blast, nullptr) << "no explosion where the tank died";
        EXPECT_LT(rc::distance(blast->transform().position(), last), 3.0f);
    }
}

// What the robot has lost to each burst of a kind, in order.
std::vector<float> lossesTo(const PlayGame& game, const std::string& by) {
    std::vector<float> out;
    for (const rc::TraceEvent& e : game.events()) {
        if (e.kind == "hurt" && e.text("object") == "Robo_Titan" && e.text("by") == by) {
            out.push_back(std::stof(e.text("amount")));
        }
    }
    return out;
}

// A tank's shells hurt the robot: the tank of level 4 turns its turret to the robot standing on
// the crossing in its range and fires, and the shell bursts on the robot.
TEST(HeavyEnemiesPlay, ATanksShellHurtsTheRobotItIsFiredAt) {
    PlayGame game(4);
    ASSERT_TRUE(game);
    rc::GameObject* tank = game.find("Level4/Tank1");
    ASSERT_NE(tank, nullptr);
    game.placeRobot({0, 0, 40}, tank->transform().position());
    const rc::HealthController& health = *game.robot()->getComponent<rc::HealthController>();
    const float full = health.currentHealth;
    ASSERT_TRUE(game.runUntil([&] { return !lossesTo(game, "ShellBlast").empty(); }, 15))
        << "no shell reached the robot";
    EXPECT_GT(lossesTo(game, "ShellBlast").front(), 0.0f);
    EXPECT_LT(health.currentHealth, full);
}

// A tank's shell bursting on the street beside the robot hurts it, and less the farther away it
// bursts: two shells of the tanks fired down at the street, 1.5 m and 3.5 m beside the robot,
// on the first level, where no tank fires.
TEST(HeavyEnemiesPlay, ATanksShellBurstingBesideTheRobotHurtsItLessFartherAway) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* tank = game.find("Level4/Tank1");
    ASSERT_NE(tank, nullptr);
    const rc::TemplateRef shell = tank->getComponentInChildren<Missiles::TurretAim>(true)->shell;
    ASSERT_TRUE(shell);
    std::vector<float> losses;
    for (const float beside : {1.5f, 3.5f}) {
        const rc::Vec3 point = game.robot()->transform().position() + rc::Vec3{beside, 0, 0};
        const rc::Vec3 from = point + rc::Vec3{0, 3, -1};
        game.world().instantiate(shell, from, rc::Quat::lookRotation(point - from));
        ASSERT_TRUE(game.runUntil([&] { return game.world().find("ShellBlast"); }, 1))
            << "the shell aimed " << beside << " m away never burst";
        const rc::Vec3 burst = game.world().find("ShellBlast")->transform().position();
        EXPECT_LT(rc::distance(PlayGame::flat(burst), PlayGame::flat(point)), 0.6f)
            << "it burst on the street where it was aimed";
        game.run(0.1);
        const std::vector<float> soFar = lossesTo(game, "ShellBlast");
        ASSERT_EQ(soFar.size(), losses.size() + 1)
            << "the shell " << beside << " m away hurt nothing";
        losses.push_back(soFar.back());
        game.run(2); // the blast is over
    }
    EXPECT_GT(losses[1], 0.0f);
    EXPECT_LT(losses[1], losses[0]);
}

// Each enemy launcher of a level fires its salvo of three at the player from the level's
// start: every missile finds the robot, down the street out of the soldiers' sight, and bursts
// on it, and each burst costs the robot health.
TEST(HeavyEnemiesPlay, EveryEnemyLaunchersSalvoReachesThePlayer) {
    for (int level = 4; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayGame game(level);
        ASSERT_TRUE(game);
        int launchers = 0;
        for (rc::Transform* child :
             game.find("Level" + std::to_string(level))->transform().children()) {
            launchers += child->gameObject().name().rfind("EnemyLauncher", 0) == 0;
        }
        ASSERT_GT(launchers, 0);
        const rc::Vec3 at = game.robot()->transform().position() + rc::Vec3{0, 0, -16};
        game.placeRobot(at, at + rc::Vec3{0, 0, 1});
        const rc::Vec3 body = at + rc::Vec3{0, 1.1f, 0};

        // Each enemy missile in flight with where it was last, and how far from the robot's
        // body each one burst.
        std::vector<std::pair<rc::Ref<rc::GameObject>, rc::Vec3>> flying;
        std::vector<float> bursts;
        game.runUntil(
            [&] {
                for (rc::GameObject* m : game.rootsNamed("EnemyMissile")) {
                    const bool known =
                        std::any_of(flying.begin(), flying.end(),
                                    [&](const auto& f) { return f.first.get() == m; });
                    if (!known && m->getComponent<Missiles::BaseMissile>()) {
                        flying.emplace_back(m, m->transform().position());
                    }
                }
                std::erase_if(flying, [&](auto& f) {
                    if (f.first && !f.first->isDestroying()) {
                        f.second = f.first->transform().position();
                        return false;
                    }
                    bursts.push_back(rc::distance(f.second, body));
                    return true;
                });
                return false;
            },
            10);
        EXPECT_EQ(bursts.size(), 3u * launchers) << "missiles still flying or never fired";
        for (float d : bursts) {
            EXPECT_LT(d, 2.5f) << "a missile burst " << d << " m from the robot";
        }
        const std::vector<float> losses = lossesTo(game, "EnemyExplosion");
        EXPECT_EQ(losses.size(), bursts.size());
        for (float loss : losses) {
            EXPECT_GT(loss, 0.0f);
        }
    }
}

// The enemy missiles hunt the player's form in play: on the bike and in the UFO too their bursts
// cost the robot health, the one health of all three forms.
TEST(HeavyEnemiesPlay, EnemyMissilesHurtTheRobotOnTheBikeAndInTheUFO) {
    const struct {
        const char* form;
        const char* button;
        const char* controls;
    } forms[] = {{"Bike", "HUD/Mobile_Buttons/Bike_Btn", "HUD/BikeCanvas/BikeControl/BikeStick"},
                 {"UFO", "HUD/Mobile_Buttons/UFO_Btn", "HUD/JetCanvas/FlyStick"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        PlayGame game(4);
        ASSERT_TRUE(game);
        const rc::Vec3 at = game.robot()->transform().position() + rc::Vec3{0, 0, -16};
        game.placeRobot(at, at + rc::Vec3{0, 0, 1});
        rc::GameObject* vehicle = game.transformInto(f.button, f.form, f.controls);
        ASSERT_NE(vehicle, nullptr);
        const std::size_t before = lossesTo(game, "EnemyExplosion").size();
        const rc::HealthController& health =
            *game.find("Robo_Titan")->getComponent<rc::HealthController>();
        const float was = health.currentHealth;
        ASSERT_TRUE(
            game.runUntil([&] { return lossesTo(game, "EnemyExplosion").size() > before; }, 10))
            << "no missile reached the " << f.form;
        EXPECT_LT(health.currentHealth, was);
        rc::GameObject* burst = game.world().find("EnemyExplosion");
        ASSERT_NE(burst, nullptr);
        EXPECT_LT(rc::distance(burst->transform().position(), vehicle->transform().position()),
                  4.0f);
    }
}

// A missile already on its way when the robot turns into the bike follows the bike: the robot
// it was fired at is parked far off the map once the change ends, and the bike is the player's
// body in play.
TEST(HeavyEnemiesPlay, EnemyMissilesInFlightFollowTheRobotIntoTheBike) {
    PlayGame game(4);
    ASSERT_TRUE(game);
    // Far enough south of the launchers that a missile is still flying when the change ends.
    const rc::Vec3 at = game.robot()->transform().position() + rc::Vec3{0, 0, -40};
    game.placeRobot(at, at + rc::Vec3{0, 0, -1});
    ASSERT_TRUE(game.runUntil([&] { return !game.rootsNamed("EnemyMissile").empty(); }, 10));
    std::vector<rc::Ref<rc::GameObject>> fired;
    for (rc::GameObject* m : game.rootsNamed("EnemyMissile")) {
        fired.emplace_back(m);
    }
    rc::GameObject* bike = game.transformInto("HUD/Mobile_Buttons/Bike_Btn", "Bike",
                                              "HUD/BikeCanvas/BikeControl/BikeStick");
    ASSERT_NE(bike, nullptr);
    const auto inFlight = [&] {
        return std::count_if(fired.begin(), fired.end(), [](const rc::Ref<rc::GameObject>& m) {
            return m && !m->isDestroying();
        });
    };
    ASSERT_GT(inFlight(), 0) << "the missiles burst before the change ended";
    const std::size_t before = lossesTo(game, "EnemyExplosion").size();
    ASSERT_TRUE(game.runUntil([&] { return inFlight() == 0; }, 6));
    EXPECT_GT(lossesTo(game, "EnemyExplosion").size(), before)
        << "the missiles fired at the robot burst away from the bike";
}

// On the later levels the tank call brings three tanks to the spawn points, and they drive
// off along the tanks' path.
TEST(HeavyEnemiesPlay, TheTankCallBringsThreeTanksThatDriveThePath) {
    PlayGame game(7);
    ASSERT_TRUE(game);
    const auto tanks = [&] {
        std::vector<rc::GameObject*> out;
        for (rc::GameObject* root : game.world().roots()) {
            if (root->name() == "Tank") {
                out.push_back(root);
            }
        }
        return out;
    };
    ASSERT_TRUE(tanks().empty());
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Tanks_Btn"));
    game.run(0.1);
    const auto called = tanks();
    ASSERT_EQ(called.size(), 3u);
    std::vector<rc::Vec3> from;
    for (rc::GameObject* t : called) {
        from.push_back(t->transform().position());
    }
    game.run(5);
    for (std::size_t i = 0; i < called.size(); ++i) {
        EXPECT_GT(rc::distance(called[i]->transform().position(), from[i]), 5.0f) << "tank " << i;
    }
}

// The rooftop turret turns with the standard horizontal axis (the keys A and D) and holds
// within 45 degrees either way, springing back to 44.
TEST(HeavyEnemiesPlay, TheTurretTurnsWithTheAxisWithinItsLimits) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::Transform& turret = game.find("RooftopTurret")->transform();
    const auto yaw = [&] {
        const rc::Vec3 f = turret.forward();
        return std::atan2(f.x, f.z) * rc::kRadToDeg;
    };
    for (const float way : {1.0f, -1.0f}) {
        game.input().setAxis("Horizontal", way);
        game.run(4);
        EXPECT_GT(yaw() * way, 43.0f) << "it did not turn so far";
        EXPECT_LT(yaw() * way, 45.01f);
    }
    game.input().setAxis("Horizontal", 0);
}

} // namespace
