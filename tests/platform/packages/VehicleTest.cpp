/*
 * Drives the bike, car and flying craft, and the cameras that follow them, by setting their
 * controls and advancing time. Vehicle tests compare the pose and speed reached, in free space,
 * against a wall, and after being hidden and shown again. Camera tests give a rig a target and
 * check where it settles. Physics is added just where colliders or gravity matter, and it must be
 * there before the frames that depend on it.
 */
#include "PackagesFixture.h"

#include "platform/packages/BikeCamera.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/FlightCamera.h"
#include "platform/packages/FlightController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rc::test {
namespace {

using VehicleTest = PackagesTest;

TEST_F(VehicleTest, EachFlightFeedMovesOrTurnsTheCraftAlongItsOwnAxis) {
    // The craft faces east (yaw 90), so its own axes differ from the world's.
    struct Case {
        const char* feed;
        // A pointer to member, so one loop can set a different feed of the controller in each
        // case.
        float FlightController::*member;
        Vec3 move; // world direction, per second at the default speeds
        float yaw; // degrees turned
    };
    const Case cases[] = {
        {"forward", &FlightController::forward, {20, 0, 0}, 0},
        {"backward", &FlightController::backward, {-20, 0, 0}, 0},
        {"rightward", &FlightController::rightward, {0, 0, -12}, 0},
        {"leftward", &FlightController::leftward, {0, 0, 12}, 0},
        {"upward", &FlightController::upward, {0, 8, 0}, 0},
        {"downward", &FlightController::downward, {0, -8, 0}, 0},
        {"rotateRight", &FlightController::rotateRight, {0, 0, 0}, 90},
        {"rotateLeft", &FlightController::rotateLeft, {0, 0, 0}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        GameObject& ufo = spawn("ufo", {0, 50, 0});
        ufo.transform().setEulerAngles({0, 90, 0});
        auto& flight = ufo.addComponent<FlightController>();
        flight.useCustomInput = true;
        // The other feeds keep their defaults, so any movement off the expected axis would come
        // from this feed.
        flight.*(c.member) = 1;
        seconds(1);
        EXPECT_TRUE(nearlyEqual(ufo.transform().position(), Vec3{0, 50, 0} + c.move, 0.05f))
            << ufo.transform().position();
        EXPECT_TRUE(nearlyEqual(ufo.transform().rotation(), Quat::euler(0, 90 + c.yaw, 0), 0.5f));
        world.destroy(ufo);
        frames(1);
    }
}

TEST_F(VehicleTest, TheCraftHoversWithoutGravityOnItsBody) {
    world.addSystem<PhysicsWorld>(world);
    GameObject& ufo = spawn("ufo", {0, 20, 0});
    ufo.addComponent<SphereCollider>();
    auto& body = ufo.addComponent<Rigidbody>();
    auto& flight = ufo.addComponent<FlightController>();
    flight.useCustomInput = true;
    // Under normal gravity a free body would fall nearly 5 in this second.
    seconds(1);
    EXPECT_NEAR(ufo.transform().position().y, 20, 0.01f);
    flight.forward = 1;
    // Half a second at the forward speed of 20 gives the 10 expected below.
    seconds(0.5);
    EXPECT_NEAR(ufo.transform().position().z, 10, 0.5f);
    EXPECT_NEAR(ufo.transform().position().y, 20, 0.01f);
    flight.setEnabled(false);
    // Read with no frame in between, so the controller has to restore gravity as it is disabled.
    EXPECT_TRUE(body.useGravity()) << "gravity is given back when the controller is off";
}

// The form controller hides the bike on the way back to the robot and, on the next ride, shows
// it and puts it where the robot stands, facing the robot's way.
TEST_F(VehicleTest, AVehicleShownAgainStartsAtRestWhereAndHowItWasPut) {
    // Generic over the vehicle type, which needs gameObject(), setThrottle() and speed().
    auto rideThenPutDown = [this](auto& vehicle) {
        GameObject& o = vehicle.gameObject();
        vehicle.setThrottle(1);
        seconds(2);
        vehicle.setThrottle(0);
        // No frame has run since the throttle was released, so the vehicle is still at speed when
        // it is hidden; that speed must not survive.
        ASSERT_GT(vehicle.speed(), 10) << "riding north";
        o.setActive(false);
        frames(1);
        o.setActive(true);
        // The pose is set after the object is shown, so a controller that fixed its position or
        // heading on being enabled would put the vehicle in the wrong place here.
        o.transform().setPosition({50, 0, 50});
        o.transform().setEulerAngles({0, 90, 0});
        frames(1);
        EXPECT_FLOAT_EQ(vehicle.speed(), 0);
        EXPECT_TRUE(nearlyEqual(o.transform().position(), Vec3{50, 0, 50}, 1e-3f))
            << o.transform().position();
        EXPECT_TRUE(nearlyEqual(o.transform().rotation(), Quat::euler(0, 90, 0), 0.1f));
        vehicle.setThrottle(1);
        seconds(1);
        EXPECT_GT(o.transform().position().x, 52) << "drives off east, the way it was put";
        // A heading remembered from the ride north would show up as a change in z.
        EXPECT_NEAR(o.transform().position().z, 50, 0.01f);
    };
    {
        SCOPED_TRACE("bike");
        rideThenPutDown(spawn("bike").addComponent<BikeController>());
    }
    {
        SCOPED_TRACE("car");
        auto& car = spawn("car").addComponent<CarController>();
        // The throttle set in the lambda is then what drives the car.
        car.useInputAxes = false;
        rideThenPutDown(car);
    }
}

// Driven or flown north at a wall on its obstacle layers, each stops at the wall; a ground
// vehicle loses its speed there, and one that meets it at a slant runs on along it.
TEST_F(VehicleTest, AWallOnItsObstacleLayersStopsItAndItRunsAlongIt) {
    world.addSystem<PhysicsWorld>(world);
    spawn("wall", {0, 1, 10}).addComponent<BoxCollider>().size = {200, 4, 1}; // face at z = 9.5
    // The return type has to be spelled out: left to deduction, the lambda would return a
    // GameObject by value instead of the one in the world.
    auto withBody = [this](const char* name) -> GameObject& {
        GameObject& o = spawn(name, {0, 1, 0});
        o.addComponent<SphereCollider>();
        return o;
    };
    {
        SCOPED_TRACE("bike");
        auto& bike = withBody("bike").addComponent<BikeController>();
        // Bit 0 must match the layer the wall was created on. The vehicle's own sphere is left on
        // its default layer too and must not block it.
        bike.obstacleMask.bits = 1;
        bike.setThrottle(1);
        seconds(3);
        // The wall's face is at 9.5 and the sphere keeps the centre half a unit short of it.
        EXPECT_NEAR(bike.transform().position().z, 9, 0.05f);
        EXPECT_NEAR(bike.speed(), 0, 0.5f) << "it stands against the wall";
        // Left standing at z = 9, the bike would be in the path of the craft that later flies
        // north along x = 0.
        world.destroy(bike.gameObject());
    }
    {
        SCOPED_TRACE("car");
        GameObject& o = withBody("car");
        o.transform().setPosition({0, 1, 7});
        // At 80 degrees the car gains about 0.17 north per unit driven, so the 2 units to contact
        // take some 11 units east. Passing x = 15 therefore means it kept going after it touched
        // the wall.
        o.transform().setEulerAngles({0, 80, 0}); // east, a little north
        auto& car = o.addComponent<CarController>();
        car.useInputAxes = false;
        car.obstacleMask.bits = 1;
        car.setThrottle(1);
        seconds(4);
        EXPECT_NEAR(o.transform().position().z, 9, 0.05f);
        EXPECT_GT(o.transform().position().x, 15) << "along the wall";
        world.destroy(o);
    }
    {
        SCOPED_TRACE("UFO");
        auto& ufo = withBody("ufo").addComponent<FlightController>();
        ufo.useCustomInput = true;
        ufo.obstacleMask.bits = 1;
        ufo.forward = 1;
        seconds(1);
        EXPECT_NEAR(ufo.transform().position().z, 9, 0.05f);
        // Rising at 8 per second from y = 1, the sphere clears the top at 3.5 after about 0.3 s.
        // Forward is still held, which leaves some 0.7 s at speed 20 to get well past the wall.
        ufo.upward = 1; // over the wall's top at y = 3
        seconds(1);
        EXPECT_GT(ufo.transform().position().z, 12) << "flown over what it cleared";
    }
}

TEST_F(VehicleTest, TheBikeCameraFollowsBehindItsTarget) {
    GameObject& bike = spawn("bike", {0, 0, 0}, "Player1");
    auto& drive = bike.addComponent<BikeController>();
    GameObject& rig = spawn("bike camera", {40, 10, -30});
    auto& camera = rig.addComponent<BikeCamera>();
    camera.target = bike;
    camera.distance = 6;
    camera.height = 2.5f;

    drive.setThrottle(1);
    seconds(2);
    drive.setSteering(1);
    seconds(1);
    EXPECT_GT(drive.leanAngle(), 5) << "leans into a right-hand curve";
    // Holds while the bike has turned less than a quarter circle, since its right then still
    // points partly along +X.
    EXPECT_GT(bike.transform().up().x, 0.05f) << "leaning right tips the bike's top to its right";
    drive.setSteering(0);
    // The throttle stays on; the straight run gives the camera time to swing in behind the new
    // heading.
    seconds(3);

    const Transform& b = bike.transform();
    // Height is dropped from the direction so that the 6 units are measured level, whatever the
    // bike's pitch.
    Vec3 flatForward{b.forward().x, 0, b.forward().z};
    const Vec3 behind = b.position() - flatForward.normalized() * 6 + Vec3::up() * 2.5f;
    EXPECT_LT(distance(rig.transform().position(), behind), 1.5f)
        << "camera " << rig.transform().position() << " wanted " << behind;
    // The camera aims one unit above the bike's position. A dot product over 0.999 allows an error
    // of about 2.5 degrees.
    const Vec3 toBike = (b.position() + Vec3::up() - rig.transform().position()).normalized();
    EXPECT_GT(dot(rig.transform().forward(), toBike), 0.999f) << "looks at the bike";
}

TEST_F(VehicleTest, ACameraRigShownAgainSwingsRoundFromWhereItWasPut) {
    GameObject& bike = spawn("bike", {0, 0, 0}, "Player1");
    GameObject& rig = spawn("bike camera", {0, 2.5f, -6});
    rig.addComponent<BikeCamera>().target = bike;
    seconds(2);
    // The bike rests at the origin, so this pose is the camera's own default offset: 6 behind and
    // 2.5 up.
    ASSERT_TRUE(nearlyEqual(rig.transform().position(), Vec3{0, 2.5f, -6}, 0.01f));

    rig.setActive(false); // back to the robot
    frames(1);
    rig.setActive(true); // the next ride: the rig takes over from the robot's camera
    rig.transform().setPosition({20, 2, 0});
    frames(1);
    // The resting pose is about 21 away, so staying within 3 after one frame shows that the rig
    // neither jumps there nor resumes the place it had before it was hidden.
    EXPECT_LT(distance(rig.transform().position(), Vec3{20, 2, 0}), 3)
        << rig.transform().position();
    seconds(3);
    EXPECT_TRUE(nearlyEqual(rig.transform().position(), Vec3{0, 2.5f, -6}, 0.05f));
}

TEST_F(VehicleTest, TheCarCameraMovesCloserWhenAWallBlocksItsView) {
    world.addSystem<PhysicsWorld>(world);
    GameObject& car = spawn("car", {0, 0.5f, 0});
    car.addComponent<BoxCollider>().size = {2, 1, 4};
    GameObject& wall = spawn("wall", {0, 2, -4});
    wall.addComponent<BoxCollider>().size = {10, 6, 0.5f};
    GameObject& rig = spawn("car camera", {0, 3, -7});
    auto& camera = rig.addComponent<CarCamera>();
    camera.target = car;
    // A quick follow, so that one second is enough for the rig to settle before each check.
    camera.followSpeed = 50;
    seconds(1);
    // Measured from one unit above the car's centre, at y = 1.5, which is clear of the car's own
    // box, whose top is at y = 1.
    const float d = distance(rig.transform().position(), car.transform().position() + Vec3::up());
    EXPECT_LT(d, 3.8f) << "in front of the wall, 3.75 m behind the car";
    EXPECT_GT(rig.transform().position().z, -3.75f);

    // Hiding the wall takes its collider out of the view, and the rig has to move out again by
    // itself.
    wall.setActive(false);
    seconds(1);
    EXPECT_LT(rig.transform().position().z, -6.5f) << "back at its distance once the view is clear";
}

} // namespace
} // namespace rc::test
