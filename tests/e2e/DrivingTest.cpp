// Driving on the game's own level with nothing but a finger: the car's and the bike's on-screen
// sticks steer them, as the keys do, so a touch screen alone can drive.

#include "FreshGame.h"
#include "app/Engine.h"
#include "game/player/Transformation.h"
#include "game/player/Vehicle_Activation.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"
#include "platform/prefs/Preferences.h"

#include <type_traits>
#include "platform/ui/UISystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Drive {
    const char* name;
    std::function<void(rc::World&)> getIn;
    const char* stick;
    std::function<rc::Transform*(rc::World&)> vehicle;
};

rc::Transform* activeWith(rc::World& world, auto* probe) {
    using Controller = std::remove_pointer_t<decltype(probe)>;
    for (rc::GameObject* root : world.roots()) {
        for (Controller* c : root->getComponentsInChildren<Controller>()) {
            if (c->gameObject().activeInHierarchy()) {
                return &c->gameObject().transform();
            }
        }
    }
    return nullptr;
}

TEST(Driving, AFingerOnTheStickDrivesAndSteers) {
    const Drive drives[] = {
        {"car",
         [](rc::World& w) {
             w.findPath("Vehicle1")->getComponent<Vehicle_Activation>()->DriveButton();
         },
         "HUD/CarCanvas1/DriveStick1",
         [](rc::World& w) { return activeWith(w, static_cast<rc::CarController*>(nullptr)); }},
        {"bike",
         [](rc::World& w) {
             // Turned south, away from the soldiers who come for the robot at the start: they
             // would stand in the bike's way.
             w.findWithTag("Player")->transform().setRotation(rc::Quat::euler(0, 180, 0));
             w.findPath("FormController")->getComponent<Transformation>()->RobotToBike();
             for (int i = 0; i < 150; ++i) { // the 2 s transformation
                 w.advance(1.0 / 60);
             }
         },
         "HUD/BikeCanvas/BikeControl/BikeStick",
         [](rc::World& w) { return activeWith(w, static_cast<rc::BikeController*>(nullptr)); }},
    };
    for (const Drive& d : drives) {
        SCOPED_TRACE(d.name);
        auto engine = e2e::freshGame();
        ASSERT_TRUE(engine);
        rc::World& world = engine->world();
        engine->prefs().setInt("CurrentLevel", 1);
        engine->prefs().setInt("Tutorial", 1);
        ASSERT_TRUE(world.loadSceneNow("MainScene"));
        auto& ui = *world.system<rc::UISystem>();
        ui.setScreenSize({1280, 720});
        auto run = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
                world.advance(1.0 / 60);
            }
        };
        run(0.2);
        ASSERT_TRUE(ui.clickObject(*world.findPath("HUD/Instructions/Continue_Btn")));
        run(0.5);

        d.getIn(world);
        run(0.2);
        rc::Transform* vehicle = d.vehicle(world);
        ASSERT_NE(vehicle, nullptr);
        rc::GameObject* stick = world.findPath(d.stick);
        ASSERT_TRUE(stick && stick->activeInHierarchy());
        auto box = ui.layoutOf(*stick);
        ASSERT_TRUE(box);
        const rc::Vec2 centre = box->rect.center();

        const rc::Vec3 start = vehicle->position();
        const rc::Vec3 ahead = vehicle->forward();
        ASSERT_TRUE(ui.pointerDown(0, centre));
        ui.pointerMove(0, centre + rc::Vec2{0, -80}); // pushed up: full throttle
        run(2);
        const rc::Vec3 moved = vehicle->position() - start;
        EXPECT_GT(rc::dot(moved, ahead), 8.0f) << "throttle on the stick";

        const rc::Vec3 before = vehicle->forward();
        ui.pointerMove(0, centre + rc::Vec2{70, -40}); // up and to the right
        run(1);
        const rc::Vec3 after = vehicle->forward();
        // x right, y up, z ahead: a right turn (clockwise seen from above) makes the cross
        // product of the old heading with the new point up.
        EXPECT_GT(rc::cross(before, after).y, 0.2f) << "steering on the stick";

        ui.pointerUp(0, centre + rc::Vec2{70, -40});
        EXPECT_EQ(world.system<rc::InputSystem>()->getAxis("Vertical"), 0.0f);
    }
}

} // namespace
