// The people and cars of the streets, played: survivors run to safety when the robot reaches
// them, civilians die under a ram, the patrol car makes its rounds and traffic keeps to the
// player in every form.

#include "tests/play/PlayGame.h"

#include "game/world/CivillianController.h"
#include "game/world/Patrolligpoints.h"
#include "game/world/SurvivalPeople.h"
#include "platform/anim/Animator.h"
#include "platform/packages/TrafficSpawner.h"

#include <set>
#include <string>

namespace {

using play::PlayGame;

TEST(StreetsPlay, EveryLevelsSurvivorRunsToItsEscapePoint) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayGame game(level);
        ASSERT_TRUE(game);
        rc::GameObject* survivor = game.find("Level" + std::to_string(level) + "/Survivor");
        ASSERT_NE(survivor, nullptr);
        auto* people = survivor->getComponent<SurvivalPeople>();
        ASSERT_TRUE(people && people->escapePoint);
        const rc::Vec3 escape = people->escapePoint->transform().position();
        const rc::Vec3 waiting = survivor->transform().position();

        // Up to the survivor from the south, then off east, away from the soldiers.
        game.placeRobot(waiting + rc::Vec3{0, 0, -6}, waiting);
        ASSERT_TRUE(game.walkTo(waiting, 3, 1.5f)) << "the robot did not reach the survivor";
        game.walkTo(waiting + rc::Vec3{20, 0, -15}, 4);

        rc::Vec3 last = survivor->transform().position();
        const bool gone = game.runUntil(
            [&] {
                if (!survivor->activeInHierarchy()) {
                    return true;
                }
                last = survivor->transform().position();
                return false;
            },
            15);
        if (!gone) {
            ADD_FAILURE() << "still there, " << rc::distance(last, escape) << " m from safety";
            continue;
        }
        EXPECT_LT(rc::distance(PlayGame::flat(last), PlayGame::flat(escape)), 2.5f)
            << "gone before it reached its escape point";
        EXPECT_TRUE(game.shown("Level" + std::to_string(level))) << "the mission ended first";
    }
}

// A civilian run over dies, falls and is gone 2 s later, and the player is told not to kill
// civilians.
TEST(StreetsPlay, ACivilianRunOverDies) {
    for (const PlayGame::Ram way :
         {PlayGame::Ram::Robot, PlayGame::Ram::Bike, PlayGame::Ram::Car}) {
        SCOPED_TRACE(PlayGame::name(way));
        PlayGame game(1);
        ASSERT_TRUE(game);
        // The walker of the line west of the start, in the first car's street.
        rc::GameObject* line = game.find("CivilianLine0");
        ASSERT_NE(line, nullptr);
        rc::GameObject* civilian =
            line->getComponent<CivillianWaypointController>()->civillian.get();
        ASSERT_NE(civilian, nullptr);
        const rc::Ref<rc::GameObject> walking(civilian);
        const auto* walker = civilian->getComponent<CivillianController>();
        const auto where = [&] { return civilian->transform().position() + rc::Vec3{0, 1, 0}; };

        EXPECT_TRUE(game.ram(way, where() + rc::Vec3{12, 0, 0}, where, 6)) << "never got there";
        game.run(0.1);
        if (!walker->isDead) {
            ADD_FAILURE() << "the civilian walks on";
            continue;
        }
        EXPECT_EQ(civilian->getComponent<rc::Animator>()->currentState(), "idleDie2");
        EXPECT_TRUE(game.shown("HUD/DontKillCivilian"));
        game.run(2.1);
        EXPECT_FALSE(walking) << "the body is still there after 2 s";
    }
}

// The patrol car drives its round from point to point, on and on.
TEST(StreetsPlay, ThePatrolCarMakesItsRounds) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* car = game.find("PatrolCar");
    ASSERT_NE(car, nullptr);
    const auto* patrol = car->getComponent<Patrolligpoints>();
    std::set<int> visited{patrol->number};
    game.runUntil(
        [&] {
            visited.insert(patrol->number);
            return visited.size() >= 3;
        },
        60);
    EXPECT_GE(visited.size(), 3u) << "the car stopped on its round";
}

// Traffic lives round the player in whatever form: far off on the bike, cars come and go
// round the bike.
TEST(StreetsPlay, TrafficKeepsToThePlayerOnTheBike) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    auto* traffic = game.find("TrafficSpawner")->getComponent<rc::TrafficSpawner>();
    rc::GameObject* bike = game.transformInto("HUD/Mobile_Buttons/Bike_Btn", "Bike",
                                              "HUD/BikeCanvas/BikeControl/BikeStick");
    ASSERT_TRUE(traffic && bike);
    // North up the west lane's street, out of the start's traffic.
    const rc::Vec3 far{-40, 0, 100};
    game.driveTo(
        "HUD/BikeCanvas/BikeControl/BikeStick", bike->transform(), [&] { return far; }, 20, 3);
    game.run(8);
    const rc::Vec3 at = bike->transform().position();
    EXPECT_LT(rc::distance(PlayGame::flat(traffic->transform().position()), PlayGame::flat(at)),
              1.0f);
    ASSERT_FALSE(traffic->cars().empty());
    for (const auto& car : traffic->cars()) {
        EXPECT_LT(rc::distance(car->transform().position(), at), traffic->despawnRadius);
    }
}

} // namespace
