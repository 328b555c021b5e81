/*
 * Trades the robot for a car in one button press. onFrame looks for the player only while the
 * reference is empty; DriveButton hides one set of objects and shows the other.
 */
#include "game/player/Vehicle_Activation.h"

#include "game/player/PlayerHelpers.h"
#include "platform/packages/CarCamera.h"
#include "platform/ui/Image.h"

void Vehicle_Activation::onFrame() {
    if (Player) {
        return;
    }
    Player = world().findWithTag("Player");
    std::string result = Player ? Player->name() : "null";
    // While the player stays missing the result is "null" on each frame, so the comparison logs it
    // once.
    if (result != lastLogged_) {
        world().log().info(result);
        lastLogged_ = result;
    }
}

void Vehicle_Activation::DriveButton() {
    player::show(Player, false);
    player::show(PlayerControl, false);
    player::show(MainCamera, false);
    if (StaticVehicel) {
        world().destroy(*StaticVehicel);
    }
    player::show(DrivingVehicle, true);
    player::show(CarCamera, true);
    if (CarCamera) {
        if (auto* camera = CarCamera->getComponentInChildren<rc::CarCamera>(true)) {
            camera->target = DrivingVehicle;
        }
    }
    for (const char* tag : {"JoyStick1", "JoyStick2"}) {
        if (rc::GameObject* stick = world().findWithTag(tag)) {
            if (auto* image = stick->getComponent<rc::Image>()) {
                image->setEnabled(false);
            }
        }
    }
    player::show(Destination, true);
    player::show(VehicleControl, true);
    // The reference still holds the hidden robot, so the tag is looked up afresh; an empty result
    // sets onFrame searching again.
    Player = world().findWithTag("Player");
}
