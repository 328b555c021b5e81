/*
 * Checks how the player gets into and uses vehicles: joystick input for flight, volumes that offer
 * a drive or pick button, the swap from robot to car, and lifting and throwing a parked car.
 * Kinematic visitors are moved into trigger volumes and given a few frames for the contact to
 * register. Components find several of their partners by tag, so tagged objects are created before
 * the first frame runs. The throw tests also read the static fields of detectionShared, through
 * which a car's volume tells the picker which car was last in reach.
 */
#include "PlayerFixture.h"

#include "game/player/Car_Trigger.h"
#include "game/player/CustomInput.h"
#include "game/player/Vehicle_Activation.h"
#include "game/player/detection.h"
#include "game/player/pick_script.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/CarCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"

#include <array>

namespace player_test {
namespace {

class Vehicles : public PlayerScene {};

TEST_F(Vehicles, FlightInputFromTheTwoJoysticks) {
    // The two joysticks are told apart by tag, so both must exist before the frame that starts
    // CustomInput.
    auto& fly = object("Fly", {}, "Joystick_Fly").addComponent<rc::Joystick>();
    auto& upDown = object("UpDown", {}, "Joystick_UpDown").addComponent<rc::Joystick>();
    auto& ufo = object("UFO");
    auto& flight = ufo.addComponent<rc::FlightController>();
    flight.useCustomInput = true;
    auto& input = ufo.addComponent<CustomInput>();
    world.advance(kFrame);

    struct Row {
        rc::Vec3 flyStick; // x horizontal, y vertical
        rc::Vec3 upDownStick;
        // forward, backward, rightward, leftward, upward, downward, rotateRight, rotateLeft
        std::array<float, 8> feeds;
    };
    // The feeds are switches, not proportional values: a vertical deflection of 0.2 or -0.05
    // already gives a full 1. Sideways flight needs more than half, as -0.5 gives nothing and
    // -0.51 gives 1. On the other stick 0.3 is too little and 0.6 is enough.
    const Row rows[] = {
        {{0.4f, 0.2f, 0}, {}, {1, 0, 0, 0, 0, 0, 0, 0}}, // any forward deflection, no sideways
        {{0, -0.05f, 0}, {}, {0, 1, 0, 0, 0, 0, 0, 0}},
        {{0.6f, 0, 0}, {}, {0, 0, 1, 0, 0, 0, 0, 0}},
        {{-0.5f, 0, 0}, {}, {0, 0, 0, 0, 0, 0, 0, 0}}, // exactly half is not past it
        {{-0.51f, 0, 0}, {}, {0, 0, 0, 1, 0, 0, 0, 0}},
        {{}, {0, 0.7f, 0}, {0, 0, 0, 0, 1, 0, 0, 0}},
        {{}, {0, -0.7f, 0}, {0, 0, 0, 0, 0, 1, 0, 0}},
        {{}, {0.9f, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0}},
        {{}, {-0.6f, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}}, // rotate left only
        {{}, {-0.3f, 0.3f, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "fly " << row.flyStick << " up-down " << row.upDownStick);
        fly.setDeflection(row.flyStick.x, row.flyStick.y);
        upDown.setDeflection(row.upDownStick.x, row.upDownStick.y);
        // The input is read once per frame, so the feeds follow the new deflection after this. The
        // rows share one scene, so each also proves that the previous row's feed has dropped back
        // to 0.
        world.advance(kFrame);
        std::array<float, 8> fed{flight.forward,     flight.backward,  flight.rightward,
                                 flight.leftward,    flight.upward,    flight.downward,
                                 flight.rotateRight, flight.rotateLeft};
        // Exact comparison of floats is fine here because the feeds are plain 0 or 1.
        EXPECT_EQ(fed, row.feeds);
        EXPECT_EQ(input.farword_Value, row.feeds[0]);
    }
}

TEST_F(Vehicles, DriveVolumesShowTheirOwnButtonsAndOnlyForThePlayer) {
    // The first button's tag has no digit: volume 1 goes with "Drive", volume 2 with "Drive2" and
    // volume 3 with "Drive3".
    std::array<rc::GameObject*, 3> buttons{&object("Drive1", {}, "Drive"),
                                           &object("Drive2", {}, "Drive2"),
                                           &object("Drive3", {}, "Drive3")};
    for (int n = 1; n <= 3; ++n) {
        // Centres 10 apart and boxes 4 wide, so a body placed in one volume cannot touch its
        // neighbour.
        auto& volume = object("Volume" + std::to_string(n), {float(n) * 10, 0, 0});
        triggerBox(volume, {4, 4, 4});
        volume.addComponent<Car_Trigger>().VehicleNumber = n;
    }
    world.advance(kFrame); // the buttons are found while still shown...
    for (auto* b : buttons) {
        b->setActive(false); // ...and hidden by the scene
    }

    auto& part = visitor("BikePart", "Player1", {10, 0, 0});
    frames(0.1);
    EXPECT_FALSE(buttons[0]->activeSelf());

    auto& robot = visitor("Robot", "Player", {10, 0, 0});
    // A second player body in volume 2. It stays there when the robot leaves, so the last checks
    // show that an exit hides the button of that volume alone.
    visitor("Clone", "Player", {20, 0, 0});
    frames(0.1);
    EXPECT_TRUE(buttons[0]->activeSelf());
    EXPECT_TRUE(buttons[1]->activeSelf());
    EXPECT_FALSE(buttons[2]->activeSelf());

    part.transform().setPosition({0, 0, -50});
    robot.transform().setPosition({0, 0, -50});
    frames(0.1);
    EXPECT_FALSE(buttons[0]->activeSelf());
    EXPECT_TRUE(buttons[1]->activeSelf());
}

TEST_F(Vehicles, DriveButtonSwapsTheRobotForTheVehicle) {
    auto& robot = object("Robot", {}, "Player");
    auto& stick = object("Stick", {}, "JoyStick1");
    auto& stickImage = stick.addComponent<rc::Image>();
    auto& parked = object("Parked");
    auto& driving = object("Driving");
    driving.setActive(false);
    auto& rig = object("CarRig");
    auto& camera = rig.addComponent<rc::CarCamera>();
    // Hidden only after the camera component is added, so the drive button has to show the rig as
    // well as give the camera its target.
    rig.setActive(false);
    auto& controls = object("PlayerControl");
    auto& activation = object("Activation").addComponent<Vehicle_Activation>();
    activation.StaticVehicel = &parked;
    activation.DrivingVehicle = &driving;
    activation.CarCamera = &rig;
    activation.PlayerControl = &controls;
    world.advance(kFrame);
    // The player is found by tag in the first frame; the test does not assign it.
    ASSERT_EQ(activation.Player.get(), &robot);

    activation.DriveButton();
    world.advance(kFrame);
    EXPECT_FALSE(robot.activeSelf());
    EXPECT_FALSE(controls.activeSelf());
    // The parked vehicle is destroyed, whereas the robot above is merely deactivated.
    EXPECT_TRUE(world.find("Parked") == nullptr);
    EXPECT_TRUE(driving.activeSelf());
    EXPECT_TRUE(rig.activeSelf());
    EXPECT_EQ(camera.target.get(), &driving);
    EXPECT_FALSE(stickImage.enabled());
    // The robot still exists, but once it is inactive the lookup no longer yields it and the
    // reference becomes empty.
    EXPECT_FALSE(activation.Player);
    // Sixty more frames with the lookup failing, enough to expose a message written on each of
    // them.
    frames(1);
    int missing = 0;
    for (const auto& line : world.log().lines()) {
        missing += line.text == "null";
    }
    EXPECT_EQ(missing, 1); // logged when the lookup result changes, not every frame
}

class CarThrow : public PlayerScene {
protected:
    rc::GameObject* robot = nullptr;
    rc::GameObject* pickButton = nullptr;
    pick_script* picker = nullptr;

    // Uses pickButton, so SetUp must have run. The number decides which of the picker's templates
    // is thrown: 2 for car2 and 4 for car4.
    rc::GameObject& car(int number, rc::Vec3 at) {
        auto& c = object("ParkedCar" + std::to_string(number), at);
        triggerBox(c, {4, 4, 4});
        auto& d = c.addComponent<detection>();
        d.car_No = number;
        d.Pick_Button = pickButton;
        return c;
    }

    void SetUp() override {
        // A kinematic body, so the robot stays where it is put and can be moved between volumes by
        // setting its position.
        robot = &visitor("Robot", "Player", {0, 0, -50});
        robot->transform().setEulerAngles({0, 90, 0}); // facing east
        animator(*robot, {"Giant2HandGrab"});
        // The tagged point where the copy appears, 3 units above the robot and attached to it.
        object("Hands", {0, 3, -50}, "generate_car", robot);
        pickButton = &object("PickCar");
        pickButton->setActive(false);
        picker = &robot->addComponent<pick_script>();
        picker->pickButton = pickButton;
        picker->car2 = prefab("Thrown2", flyingBody);
        // Unlike Thrown2, this body keeps its default settings, so the release has to work on an
        // ordinary Rigidbody.
        picker->car4 = prefab("Thrown4", [](rc::GameObject& o) {
            o.addComponent<rc::Rigidbody>();
            o.addComponent<rc::BoxCollider>();
        });
        world.advance(kFrame);
    }
};

TEST_F(CarThrow, PickVolumeAnswersOnlyToThePlayerAndRemembersTheLastCar) {
    car(2, {10, 0, 0});
    car(4, {20, 0, 0});
    auto& part = visitor("Part", "Player1", {10, 0, 0});
    frames(0.1);
    EXPECT_FALSE(pickButton->activeSelf());
    // A robot part inside car 2's volume must change neither the button nor the shared car number.
    EXPECT_EQ(detectionShared::current_car_No, 0);
    (void)part;

    // Goes straight into car 4's volume. Car 2 is 10 units away, so only one of the two can
    // answer.
    robot->transform().setPosition({20, 0, 0});
    frames(0.1);
    EXPECT_TRUE(pickButton->activeSelf());
    robot->transform().setPosition({0, 0, -50});
    frames(0.1);
    EXPECT_FALSE(pickButton->activeSelf());
    EXPECT_EQ(detectionShared::current_car_No, 4); // stays set after walking away
    EXPECT_EQ(detectionShared::current_car.get()->name(), "ParkedCar4");
}

TEST_F(CarThrow, ThrowsACopyAlongThePlayersFacing225SecondsAfterTheButtonGoneTenSecondsLater) {
    // Placed around the robot, so the car is in reach without moving anyone.
    auto& parked = car(4, {0, 0, -50});
    auto& agent = parked.addComponent<rc::NavMeshAgent>();
    frames(0.1);
    ASSERT_EQ(detectionShared::current_car_No, 4);

    picker->pick_Car();
    // Stopped at once, so the car does not drive off during the 1.25 s before the copy replaces
    // it.
    EXPECT_TRUE(agent.isStopped());
    EXPECT_EQ(robot->getComponent<rc::Animator>()->currentState(), "Giant2HandGrab");
    // 74 frames here; the 75th, at 1.25 s, creates the copy at the hands and hides the parked car.
    frames(1.25 - kFrame);
    EXPECT_EQ(count("Thrown4"), 0);
    world.advance(kFrame);
    ASSERT_EQ(count("Thrown4"), 1);
    rc::GameObject* thrown = live("Thrown4")[0];
    EXPECT_TRUE(rc::nearlyEqual(thrown->transform().position(), {0, 3, -50}));
    EXPECT_FALSE(parked.activeSelf());
    EXPECT_FALSE(pickButton->activeSelf());

    auto* body = thrown->getComponent<rc::Rigidbody>();
    frames(0.1);
    EXPECT_TRUE(body->isKinematic());
    // The copy is held for one second, 60 frames: 6 above, 53 here and the last one below, which
    // releases it 2.25 s after the button.
    frames(0.9 - kFrame);
    EXPECT_TRUE(body->isKinematic()); // still held just before 2.25 s
    world.advance(kFrame);
    EXPECT_FALSE(body->isKinematic());
    // The copy's own rotation is a fixed tumble pose. The direction of the throw comes from the
    // robot's facing, so the velocity below points along x all the same.
    EXPECT_TRUE(rc::nearlyEqual(thrown->transform().rotation(), rc::Quat::euler(25, 10, 45)));
    frames(0.1);
    EXPECT_GT(body->velocity().x, 20); // east, the robot's facing
    EXPECT_NEAR(body->velocity().z, 0, 1);

    // 9.9 s after the release, and 10.1 s after the next step: the ten seconds count from the
    // release, not from when the copy appeared.
    frames(9.8);
    EXPECT_EQ(count("Thrown4"), 1);
    frames(0.2);
    EXPECT_EQ(count("Thrown4"), 0);
}

} // namespace
} // namespace player_test
