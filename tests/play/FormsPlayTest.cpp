// The robot's forms in the shipped game: the robot turns into the bike and the UFO from the
// HUD, rides a long while, and comes back where the vehicle stands; the bike's camera follows
// the bike whatever the scene's order.

#include "PlayGame.h"

#include "platform/packages/BikeCamera.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct Ride {
    const char* name;
    int robot; // in showroom order: the form controller takes its forms from each per-robot list
    const char* robotName;
    const char* toVehicle;
    const char* toRobot;
    const char* vehicle;
    const char* controls; // taken away for a while by the story panel
    // Out of the city southwards, then round in circles on the open ground.
    bool (*leave)(play::PlayGame&);
    bool (*circle)(play::PlayGame&);
};

bool rideSouth(play::PlayGame& game) {
    return game.stick("BikeStick", 0, 1);
}
bool rideRound(play::PlayGame& game) {
    return game.stick("BikeStick", 1, 1);
}

bool flySouth(play::PlayGame& game) {
    // Up first: the air-to-air missile drops before it chases.
    if (!game.stick("Joystick_UpDown", 0, 1)) {
        return false;
    }
    game.run(1.5);
    return game.stick("Joystick_UpDown", 0, 0) && game.stick("Joystick_Fly", 0, 1);
}
bool flyRound(play::PlayGame& game) {
    return game.stick("Joystick_Fly", 0, 1) && game.stick("Joystick_UpDown", 1, 0);
}

TEST(Forms, TheParkedRobotWaitsAtItsPlaceThroughALongRideAndTakesNoPartInIt) {
    const Ride rides[] = {
        {"bike", 0, "Robo_Titan", "HUD/Mobile_Buttons/Bike_Btn",
         "HUD/BikeCanvas/BikeControl/Robot_Btn", "Titan_Bike", "HUD/BikeCanvas", rideSouth,
         rideRound},
        {"UFO", 3, "Robo_Onyx", "HUD/Mobile_Buttons/UFO_Btn", "HUD/JetCanvas/UFORobot_Btn",
         "Onyx_UFO", "HUD/JetCanvas", flySouth, flyRound},
    };
    for (const Ride& ride : rides) {
        SCOPED_TRACE(ride.name);
        // The second level: four kills win it, more than its soldiers that three missiles reach.
        play::PlayGame game(2, ride.robot);
        ASSERT_TRUE(game);
        rc::GameObject* robot = game.find(ride.robotName);
        ASSERT_EQ(robot, game.robot()) << "the chosen robot is the one in play";
        ASSERT_TRUE(robot);
        ASSERT_TRUE(game.face(robot->transform().position() + rc::Vec3{0, 0, -10}));
        ASSERT_TRUE(game.click(ride.toVehicle));
        game.run(2.3);
        ASSERT_TRUE(ride.leave(game));
        game.run(4.5);
        for (int second = 0; second < 60; ++second) {
            game.continueStoryIfShown();
            game.run(0.05);
            if (game.find(ride.controls)->activeInHierarchy()) {
                ASSERT_TRUE(ride.circle(game));
            }
            if (second % 20 == 0) {
                // The mouse's fire: the vehicle's launcher answers, the parked robot's does not.
                game.press("Fire1");
                game.run(0.1);
                const auto& missiles = game.world().findAllWithTag("Missile");
                EXPECT_FALSE(missiles.empty())
                    << "the vehicle's missile flies, clear of the vehicle";
                for (rc::GameObject* missile : missiles) {
                    EXPECT_GT(rc::distance(missile->transform().position(), {0, 0, 700}), 50.0f);
                }
                game.run(0.85);
            } else {
                game.run(0.95);
            }
            ASSERT_EQ(robot->transform().position(), (rc::Vec3{0, 0, 700}))
                << "after " << second + 1 << " s";
        }

        rc::GameObject* vehicle = game.world().find(ride.vehicle);
        ASSERT_TRUE(vehicle);
        const rc::Vec3 there = vehicle->transform().position();
        EXPECT_GT(rc::distance(there, {40, 0, -40}), 40.0f) << "the ride went somewhere";
        ASSERT_TRUE(game.click(ride.toRobot));
        game.run(0.5);
        // Where the vehicle stood (the robot climbs down from the UFO's height).
        const rc::Vec3 back = robot->transform().position();
        EXPECT_LT(rc::distance({back.x, 0, back.z}, {there.x, 0, there.z}), 0.5f);
    }
}

// The bike's camera follows the bike in play, whatever the order of the scene's objects: here
// the shipped scene with the robots, whose parked bodies carry the bike rider's tag, moved
// before the bikes and the saucers.
TEST(Forms, TheBikeCameraFollowsTheBikeWhateverTheOrderOfTheScenesObjects) {
    play::PlayGame game(1, 0, [](std::string text) {
        nlohmann::json scene = nlohmann::json::parse(text);
        auto& objects = scene["objects"];
        std::stable_partition(objects.begin(), objects.end(), [](const nlohmann::json& o) {
            return o.value("id", "").rfind("PlayerRobot", 0) == 0;
        });
        return scene.dump();
    });
    ASSERT_TRUE(game);
    ASSERT_EQ(game.world().roots().front()->name(), "Robo_Titan") << "the robots come first";
    rc::GameObject* bike = game.transformInto("HUD/Mobile_Buttons/Bike_Btn", "Bike",
                                              "HUD/BikeCanvas/BikeControl/BikeStick");
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(game.stick("BikeStick", 0, 1));
    game.run(3);
    ASSERT_TRUE(game.stick("BikeStick", 0, 0));
    rc::GameObject* camera = game.find("BikeCamera");
    ASSERT_NE(camera, nullptr);
    const rc::GameObject* target = camera->getComponent<rc::BikeCamera>()->target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->transform().isChildOf(bike->transform()))
        << "it follows " << target->name();
    EXPECT_GT(rc::distance(bike->transform().position(), {0, 0, -40}), 10.0f)
        << "the bike rode off";
    EXPECT_LT(rc::distance(camera->transform().position(), bike->transform().position()), 10.0f)
        << "the camera stayed behind";
}

// The robot's own buttons (its sprint and its powers) go with its controls while a vehicle is
// in play: a power pressed then would be cast from the robot parked far off the map. Back on
// foot they are there again, as they were.
TEST(Forms, TheRobotsPowersAndSprintWaitWhileAVehicleIsInPlay) {
    const struct {
        const char* name;
        const char* toVehicle;
        const char* toRobot;
        const char* controls;
    } forms[] = {
        {"bike", "HUD/Mobile_Buttons/Bike_Btn", "HUD/BikeCanvas/BikeControl/Robot_Btn",
         "HUD/BikeCanvas/BikeControl/BikeStick"},
        {"UFO", "HUD/Mobile_Buttons/UFO_Btn", "HUD/JetCanvas/UFORobot_Btn",
         "HUD/JetCanvas/FlyStick"},
    };
    const char* robotsOwn[] = {"Sprint_Btn", "Power1_Btn"}; // the fire ball shows on level 2
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        play::PlayGame game(2);
        ASSERT_TRUE(game);
        // Wherever the HUD holds it (at its top or one level down), shown or not.
        const auto button = [&](const char* name) -> rc::GameObject* {
            for (rc::Transform* t : game.find("HUD")->transform().children()) {
                if (t->gameObject().name() == name) {
                    return &t->gameObject();
                }
                for (rc::Transform* u : t->children()) {
                    if (u->gameObject().name() == name) {
                        return &u->gameObject();
                    }
                }
            }
            return nullptr;
        };
        for (const char* name : robotsOwn) {
            ASSERT_NE(button(name), nullptr) << name;
            EXPECT_TRUE(button(name)->activeInHierarchy()) << name << " on foot";
        }
        ASSERT_TRUE(game.click(f.toVehicle));
        ASSERT_TRUE(game.runUntil([&] { return game.shown(f.controls); }, 3));
        for (const char* name : robotsOwn) {
            EXPECT_FALSE(button(name)->activeInHierarchy()) << name << " while the robot is parked";
        }
        ASSERT_TRUE(game.click(f.toRobot));
        game.run(0.5);
        for (const char* name : robotsOwn) {
            EXPECT_TRUE(button(name)->activeInHierarchy()) << name << " back on foot";
        }
    }
}

} // namespace
