// The city's vehicles, played: the traffic drives every street and turns at the crossings,
// clear of the buildings and of each other, and waits for the robot in its way; the car the
// player drives wrecks the traffic it runs into; the patrol car is wrecked like a police car
// of the traffic; a thrown car flies off the robot's hands and hurts the soldiers it lands on.

#include "tests/play/PlayGame.h"

#include "game/state/vGameController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using play::PlayGame;

// Half a traffic car's length (metres).
constexpr float kCarHalfLength = 2.1f;

struct Footprint {
    rc::Vec3 centre;
    rc::Vec3 half;
};

std::vector<Footprint> buildings(rc::World& world) {
    std::vector<Footprint> out;
    for (rc::GameObject* root : world.roots()) {
        if (root->name().rfind("Building", 0) == 0) {
            if (const auto* box = root->getComponent<rc::BoxCollider>()) {
                out.push_back({root->transform().position(), box->size * 0.5f});
            }
        }
    }
    return out;
}

// Two minutes of the first mission with the robot at its start: every car keeps to the
// streets, out of the buildings and out of the other cars, and cars turn at the crossings.
TEST(VehiclesPlay, TrafficDrivesTheStreetsAndTurnsAtTheCrossingsThroughNothing) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    auto* traffic = game.find("TrafficSpawner")->getComponent<rc::TrafficSpawner>();
    ASSERT_NE(traffic, nullptr);
    const std::vector<Footprint> blocks = buildings(game.world());
    ASSERT_FALSE(blocks.empty());

    // Each car seen, with the way it first headed and whether it turned off it since.
    struct Seen {
        rc::Ref<rc::GameObject> car;
        rc::Vec3 heading;
        bool turned = false;
    };
    std::vector<Seen> seen;
    int inBuildings = 0, inEachOther = 0;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        game.world().advance(PlayGame::kFrame);
        const std::vector<rc::Ref<rc::GameObject>>& cars = traffic->cars();
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (!cars[i]) {
                continue;
            }
            const rc::GameObject* car = cars[i].get();
            const rc::Vec3 at = car->transform().position();
            const rc::Vec3 heading = car->transform().forward();
            auto it = std::find_if(seen.begin(), seen.end(),
                                   [&](const Seen& s) { return s.car.get() == car; });
            if (it == seen.end()) {
                seen.push_back({cars[i], heading});
                it = seen.end() - 1;
            }
            it->turned = it->turned || rc::dot(it->heading, heading) < 0.5f;
            for (const Footprint& b : blocks) {
                if (std::abs(at.x - b.centre.x) < b.half.x &&
                    std::abs(at.z - b.centre.z) < b.half.z) {
                    if (inBuildings++ == 0) {
                        ADD_FAILURE()
                            << car->name() << " in a building at " << at.x << ", " << at.z;
                    }
                }
            }
            for (std::size_t j = i + 1; j < cars.size(); ++j) {
                if (cars[j] && rc::distance(at, cars[j]->transform().position()) < 2.4f) {
                    if (inEachOther++ == 0) {
                        ADD_FAILURE() << "two cars in each other at " << at.x << ", " << at.z;
                    }
                }
            }
        }
    }
    EXPECT_EQ(inBuildings, 0);
    EXPECT_EQ(inEachOther, 0);
    const auto turns =
        std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.turned; });
    EXPECT_GE(turns, 3) << "of " << seen.size() << " cars";
}

// A traffic car coming down its lane stops short of whoever stands in it, the robot or a
// survivor (whom the robot has not reached yet), and drives on once the way is clear.
TEST(VehiclesPlay, ATrafficCarWaitsForWhoeverIsInItsWayAndDrivesOnOnceTheWayIsClear) {
    struct Case {
        const char* who;
        // Puts them in the lane at a point, turned down it; then out of the way.
        std::function<void(PlayGame&, rc::Vec3, rc::Vec3)> stand;
        std::function<void(PlayGame&, rc::Vec3, rc::Vec3)> leave;
    };
    const auto survivor = [](PlayGame& game) -> rc::Transform& {
        return game.find("Level1/Survivor")->transform();
    };
    const Case cases[] = {
        {"the robot",
         [](PlayGame& game, rc::Vec3 at, rc::Vec3 ahead) { game.placeRobot(at, at + ahead); },
         // Across the street's middle line, out of the lane (the kerb's side may be a wall).
         [](PlayGame& game, rc::Vec3 at, rc::Vec3 ahead) {
             game.walkTowards(at - rc::cross(rc::Vec3::up(), ahead) * 4.0f, 1.5);
         }},
        {"a survivor",
         [&](PlayGame& game, rc::Vec3 at, rc::Vec3) {
             survivor(game).gameObject().getComponent<rc::NavMeshAgent>()->warp(at);
         },
         [&](PlayGame& game, rc::Vec3 at, rc::Vec3 ahead) {
             survivor(game).gameObject().getComponent<rc::NavMeshAgent>()->warp(
                 at - rc::cross(rc::Vec3::up(), ahead) * 4.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        PlayGame game(1);
        ASSERT_TRUE(game);
        auto* traffic = game.find("TrafficSpawner")->getComponent<rc::TrafficSpawner>();
        ASSERT_NE(traffic, nullptr);
        // A car near the robot, with a long way straight ahead on its lane, clear of the robot
        // at its start (whom the survivor would run from).
        rc::Ref<rc::GameObject> car;
        ASSERT_TRUE(game.runUntil(
            [&] {
                for (const rc::Ref<rc::GameObject>& t : traffic->cars()) {
                    const auto* driver = t ? t->getComponent<rc::TrafficCar>() : nullptr;
                    const rc::Vec3 at = t ? t->transform().position() : rc::Vec3{};
                    if (driver && driver->segment + 1 < driver->lane.points.size() &&
                        rc::distance(at, driver->lane.points[driver->segment + 1]) > 20 &&
                        rc::distance(at + t->transform().forward() * 12.0f,
                                     game.robot()->transform().position()) > 6 &&
                        rc::distance(at, game.robot()->transform().position()) < 60) {
                        car = t;
                        return true;
                    }
                }
                return false;
            },
            30));
        const rc::Vec3 ahead = car->transform().forward();
        const rc::Vec3 stand = car->transform().position() + ahead * 12.0f;
        c.stand(game, stand, ahead);
        game.run(4);
        ASSERT_TRUE(car);
        const float gap = rc::dot(stand - car->transform().position(), ahead) - kCarHalfLength;
        EXPECT_GT(gap, 1.0f) << "it ran into them";
        EXPECT_LT(gap, 6.0f) << "it stopped far off";
        const rc::Vec3 waited = car->transform().position();
        game.run(1);
        EXPECT_LT(rc::distance(car->transform().position(), waited), 0.1f) << "it does not wait";

        c.leave(game, stand, ahead);
        game.run(3);
        ASSERT_TRUE(car);
        EXPECT_GT(rc::dot(car->transform().position() - stand, ahead), 0.0f) << "it waits on";
    }
}

// The car the player drives wrecks a traffic car it runs into, for the car's award: out of
// its parking place and west up the street south of the start, the wrong way, it stops the
// traffic of its lane (and of the other lane, across which it stands), and runs into a car
// that waits for it.
TEST(VehiclesPlay, TheDrivenCarWrecksTheTrafficItRunsInto) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    auto* traffic = game.find("TrafficSpawner")->getComponent<rc::TrafficSpawner>();
    ASSERT_NE(traffic, nullptr);
    rc::GameObject* parked = game.find("Vehicle1/ParkedVehicle");
    rc::GameObject* mine = game.find("Vehicle1/DrivingVehicle");
    ASSERT_TRUE(parked && mine);
    const char* stick = "HUD/CarCanvas1/DriveStick1";
    game.placeRobot(parked->transform().position() + rc::Vec3{3, 0, 0},
                    parked->transform().position());
    ASSERT_TRUE(game.click("HUD/DriveButtons/Drive1_Btn"));
    game.run(0.1);
    const rc::Vec3 up{-27, 0, -41};
    game.driveTo(
        stick, mine->transform(), [&] { return up; }, 6, 1);
    // A stop: braking until it stands (held longer, the brake reverses).
    ASSERT_TRUE(game.stickAt(stick, 0, -1));
    rc::Vec3 was = mine->transform().position();
    ASSERT_TRUE(game.runUntil(
        [&] {
            game.world().advance(PlayGame::kFrame);
            const bool still = rc::distance(was, mine->transform().position()) < 0.01f;
            was = mine->transform().position();
            return still;
        },
        3));
    ASSERT_TRUE(game.stickAt(stick, 0, 0));

    rc::Ref<rc::GameObject> car;
    ASSERT_TRUE(game.runUntil(
        [&] {
            for (const rc::Ref<rc::GameObject>& c : traffic->cars()) {
                const auto* d = c ? c->getComponent<rc::TrafficCar>() : nullptr;
                if (d && d->blocker() && d->blocker()->transform().isChildOf(mine->transform())) {
                    car = c;
                    return true;
                }
            }
            return false;
        },
        150))
        << "no car came by";
    rc::GameObject* wrecked = car.get();
    const bool police = wrecked->compareTag("PoliceCar");
    const int coins = game.engine().prefs().getInt("Score", 0);
    const rc::Vec3 at = wrecked->transform().position();
    // At it, ahead or behind.
    const bool ahead = rc::dot(at - mine->transform().position(), mine->transform().forward()) > 0;
    ASSERT_TRUE(game.stickAt(stick, 0, ahead ? 1.0f : -1.0f));
    game.runUntil([&] { return !wrecked->activeInHierarchy(); }, 4);
    ASSERT_TRUE(game.stickAt(stick, 0, 0));
    ASSERT_FALSE(wrecked->activeInHierarchy()) << "the traffic car stands";
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins + (police ? -100 : 150));
    bool wreck = false;
    for (rc::GameObject* root : game.world().roots()) {
        wreck = wreck ||
                (root->name() == "CarWreck" && rc::distance(root->transform().position(), at) < 3);
    }
    EXPECT_TRUE(wreck) << "no wreck where it was";
}

// The patrol car is a police car like those of the traffic: the robot's shots wreck it, and
// it costs the player 100 coins and mission points.
TEST(VehiclesPlay, ThePatrolCarIsWreckedByTheRobotsShotsForAFine) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* patrol = game.find("PatrolCar");
    ASSERT_NE(patrol, nullptr);
    const int coins = game.engine().prefs().getInt("Score", 0);
    const bool hit = game.runUntil(
        [&] {
            if (!patrol->activeInHierarchy()) {
                return true;
            }
            // Beside it, 6 m to its right, turned to it, firing as the shot is ready.
            const rc::Transform& t = patrol->transform();
            const rc::Vec3 side = rc::cross(rc::Vec3::up(), t.forward());
            game.placeRobot(t.position() + side * 6.0f, t.position());
            game.click("HUD/Mobile_Buttons/Fire_Btn");
            return false;
        },
        6);
    ASSERT_TRUE(hit) << "the patrol car drives on";
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins - 100);
    EXPECT_EQ(vGameController::instance->missionPoint_count, -100);
}

// A car thrown at the soldiers who come for the robot flies off its hands, and the soldiers
// it lands on are hurt.
TEST(VehiclesPlay, AThrownCarHurtsTheSoldiersItLandsOn) {
    PlayGame game(2);
    ASSERT_TRUE(game);
    // East of the first pickable car, in the open, turned to the soldiers of the start.
    game.placeRobot({22.2f, 0, -30.5f}, {30, 0, -28});
    rc::EnemyAI* soldier = nullptr;
    ASSERT_TRUE(game.runUntil(
        [&] {
            soldier = game.nearestEnemy(game.robot()->transform().position());
            return soldier && rc::distance(soldier->transform().position(),
                                           game.robot()->transform().position()) < 12;
        },
        20))
        << "no soldier comes";
    ASSERT_TRUE(game.face(soldier->transform().position()));
    const float before = game.enemyLosses();
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/CarPick_Btn"));
    game.run(2.3);
    rc::GameObject* thrown = game.world().find("ThrownCar1");
    ASSERT_NE(thrown, nullptr);
    const rc::Vec3 from = thrown->transform().position();
    game.run(1.5);
    EXPECT_GT(rc::distance(PlayGame::flat(thrown->transform().position()), PlayGame::flat(from)),
              3.0f)
        << "it fell at the robot's feet";
    EXPECT_GT(game.enemyLosses(), before) << "no soldier was hurt";
}

} // namespace
