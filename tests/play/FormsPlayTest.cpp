// The robot's forms in the shipped game: the robot turns into the bike and the UFO from the
// HUD, rides a long while, and comes back where the vehicle stands.

#include "PlayGame.h"

#include <gtest/gtest.h>

namespace {

struct Ride {
    const char* name;
    const char* toVehicle;
    const char* stick; // steers in a wide circle
    float turn;
    const char* climbStick; // or null
    const char* toRobot;
    const char* vehicle;
};

TEST(Forms, TheParkedRobotWaitsAtItsPlaceThroughALongRideAndTakesNoPartInIt) {
    const Ride rides[] = {
        {"bike", "HUD/Mobile_Buttons/Bike_Btn", "BikeStick", 0.3f, nullptr,
         "HUD/BikeCanvas/BikeControl/Robot_Btn", "Titan_Bike"},
        // Up and away first: the air-to-air missile drops before it chases.
        {"UFO", "HUD/Mobile_Buttons/UFO_Btn", "Joystick_Fly", 0.6f, "Joystick_UpDown",
         "HUD/JetCanvas/UFORobot_Btn", "Titan_UFO"},
    };
    for (const Ride& ride : rides) {
        SCOPED_TRACE(ride.name);
        // The last level: its kill target and story lie beyond what three missiles can kill.
        play::PlayGame game(10);
        ASSERT_TRUE(game);
        rc::GameObject* robot = game.find("Robo_Titan");
        ASSERT_TRUE(robot);
        ASSERT_TRUE(game.click(ride.toVehicle));
        game.run(2.5);
        if (ride.climbStick) {
            ASSERT_TRUE(game.stick(ride.climbStick, 0, 1));
            game.run(2);
            ASSERT_TRUE(game.stick(ride.climbStick, 0, 0));
        }
        // A wide circle, a minute long.
        ASSERT_TRUE(game.stick(ride.stick, ride.turn, 1));
        for (int second = 0; second < 60; ++second) {
            if (second % 20 == 0) {
                // The mouse's fire: the vehicle's launcher answers, the parked robot's does not.
                game.press("Fire1");
                game.run(0.1);
                const auto& missiles = game.world().findAllWithTag("Missile");
                EXPECT_FALSE(missiles.empty()) << "the vehicle's missile flies, clear of the vehicle";
                for (rc::GameObject* missile : missiles) {
                    EXPECT_GT(rc::distance(missile->transform().position(), {0, 0, 700}), 50.0f);
                }
                game.run(0.9);
            } else {
                game.run(1);
            }
            ASSERT_EQ(robot->transform().position(), (rc::Vec3{0, 0, 700})) << "after " << second + 1 << " s";
        }

        rc::GameObject* vehicle = game.world().find(ride.vehicle);
        ASSERT_TRUE(vehicle);
        const rc::Vec3 there = vehicle->transform().position();
        EXPECT_GT(rc::distance(there, {0, 0, -40}), 20.0f) << "the ride went somewhere";
        ASSERT_TRUE(game.stick(ride.stick, 0, 0));
        ASSERT_TRUE(game.click(ride.toRobot));
        game.run(0.5);
        // Where the vehicle stood (the robot climbs down from the UFO's height).
        const rc::Vec3 back = robot->transform().position();
        EXPECT_LT(rc::distance({back.x, 0, back.z}, {there.x, 0, there.z}), 0.5f);
    }
}

} // namespace
