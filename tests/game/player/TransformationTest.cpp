/*
 * Checks the changes between robot, bike and UFO. SetUp builds one robot with a parked bike and
 * UFO, plus the inputs, cameras and buttons each form switches. Changing into a vehicle hides the
 * robot's controls at once but brings the vehicle in about two seconds later, while changing back
 * is immediate. Tests therefore advance time after the first kind of call and read results
 * directly after the second. Form state is also kept in the static player_number: 0 for the robot,
 * 1 for the UFO and 2 for the bike.
 */
#include "game/player/Transformation.h"

#include "PlayerFixture.h"

#include "game/ads/AdUnits.h"
#include "platform/packages/BikeCamera.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"

namespace player_test {
namespace {

class Forms : public PlayerScene {
protected:
    Transformation* forms = nullptr;
    rc::GameObject* robot = nullptr;
    rc::GameObject* bike = nullptr;
    rc::GameObject* ufo = nullptr;
    rc::GameObject* tracker = nullptr;
    rc::AudioSource* engine = nullptr;
    // In the order of the two joystick tags. The images belong to objects in the world; these are
    // plain pointers for the checks.
    std::vector<rc::Image*> stickImages;

    void SetUp() override {
        // The robot rests on the ground; there is none at the parking position.
        object("Ground", {0, -0.5f, 0}).addComponent<rc::BoxCollider>().size = {100, 1, 100};
        // The ground's top is at y = 0, so a sphere of radius 0.5 centred at 0.5 rests exactly on
        // it. The later position checks rely on the robot not dropping or being pushed up.
        robot = &object("Robot", {3, 0.5f, 4}, "Player");
        robot->transform().setEulerAngles({0, 30, 0});
        auto& body = robot->addComponent<rc::Rigidbody>();
        // Keeps physics from turning the robot, so its 30 degree heading is still there when the
        // UFO takes it over.
        body.setConstraints(rc::FreezeRotation);
        robot->addComponent<rc::SphereCollider>().radius = 0.5f;
        animator(*robot, {"Combo_03", "Roll2"});
        // A child of the robot that carries the minimap tag. The tag is removed while the robot is
        // a vehicle and restored when it returns.
        tracker = &object("RobotTracker", {}, "follow_this", robot);
        bike = &object("Bike");
        engine = &sound(*bike, "bike_engine");
        engine->loop = true;
        sound(object("Exhaust", {}, "Untagged", bike), "bike_exhaust").loop = true;
        // Deactivated after its sound sources are in place, so the bike enters the test complete
        // but hidden.
        bike->setActive(false);
        ufo = &object("UFO");
        ufo->setActive(false);

        auto& f = object("Forms").addComponent<Transformation>();
        // Each list has one entry, so index 0 is the robot, its bike, its UFO and its tracker.
        f.RobotList = {robot};
        f.BikeList = {bike};
        f.UFOList = {ufo};
        f.MiniMapUnTagList = {tracker};
        f.RobotCamera = &object("RobotCamera", {3, 4, -4});
        // As in the HUD: the robot's joysticks sit inside its controls.
        f.RobotInput = &object("RobotInput");
        for (const char* tag : {"JoyStick1", "JoyStick2"}) {
            stickImages.push_back(
                &object(tag, {}, tag, f.RobotInput.get()).addComponent<rc::Image>());
        }
        f.BikeInput = &object("BikeInput");
        f.BikeInput->setActive(false);
        f.UFOInput = &object("UFOInput");
        f.UFOInput->setActive(false);
        f.BikeButton = &object("BikeButton");
        f.Robot_To_UFO_Btn = &object("UFOButton");
        f.BikeCamera = &object("BikeCamera");
        f.BikeCamera->setActive(false);
        f.UFOCamera = &object("UFOCamera");
        f.UFOCamera->setActive(false);
        f.BikeControl = &object("BikeControl");
        f.BikePausePanel = &object("BikePausePanel");
        f.BikePausePanel->setActive(false);
        f.sound_of_transform = &sound(object("TransformSound"), "transform");
        forms = &f;
        world.advance(kFrame);
    }
};

TEST_F(Forms, BikeToRobotStandsTheRobotUprightWithTheBikesHeading) {
    forms->RobotToBike();
    EXPECT_EQ(Transformation::player_number, 2); // already during the change
    // Halfway through the change the form number is already the bike's, but the bike itself must
    // still be hidden. The 1.2 s below carry the total past two seconds.
    frames(1);
    EXPECT_EQ(Transformation::player_number, 2);
    EXPECT_FALSE(bike->activeSelf());
    frames(1.2);
    ASSERT_TRUE(bike->activeSelf());
    EXPECT_TRUE(rc::nearlyEqual(bike->transform().position(), {3, 0.5f, 4}, 0.01f));
    EXPECT_EQ(tracker->tag(), "Untagged");

    bike->transform().setPosition({20, 0.5f, 8});
    bike->transform().setEulerAngles({0, 90, 20}); // east, leaning into a curve
    forms->BikeToRobot();
    EXPECT_EQ(Transformation::player_number, 0);
    EXPECT_TRUE(rc::nearlyEqual(robot->transform().position(), {20, 0.5f, 8}));
    // The heading of 90 degrees is kept and the 20 degree lean is dropped; copying the bike's
    // whole rotation would leave the robot tilted.
    EXPECT_TRUE(rc::nearlyEqual(robot->transform().rotation(), rc::Quat::euler(0, 90, 0)));
    EXPECT_FALSE(bike->activeSelf());
    EXPECT_EQ(tracker->tag(), "follow_this");
}

// The parked robot's body carries the rider's tag too, and comes first in this scene: the bike
// camera still follows the bike.
TEST_F(Forms, BikeCameraFollowsTheBikeWhateverTheSceneOrder) {
    object("RobotBody", {}, "Player1", robot);
    rc::GameObject& rider = object("Rider", {}, "Player1", bike);
    // Added after SetUp has run its frame, and on an inactive object, so the target has to be
    // assigned during the change to the bike.
    auto& camera = forms->BikeCamera->addComponent<rc::BikeCamera>();
    forms->RobotToBike();
    frames(2.2);
    // The target is the tagged rider below the bike, not the bike's root object.
    EXPECT_EQ(camera.target.get(), &rider);
}

TEST_F(Forms, RobotToUfoTwoSecondsLaterAboveTheRobotWhileTheRobotWaitsParked) {
    forms->Robot_To_UFO();
    EXPECT_EQ(Transformation::player_number, 1);
    EXPECT_EQ(robot->getComponent<rc::Animator>()->currentState(), "Combo_03");
    // 119 of the 120 frames in two seconds; the single advance below is the one that swaps the
    // forms.
    frames(2 - kFrame);
    EXPECT_FALSE(ufo->activeSelf());
    // Read before the swap frame, because that frame moves the robot to the parking position and
    // its old place would be lost.
    rc::Vec3 last = robot->transform().position();
    world.advance(kFrame);
    ASSERT_TRUE(ufo->activeSelf());
    EXPECT_TRUE(rc::nearlyEqual(ufo->transform().position(), last + rc::Vec3{0, 1, 0}, 0.01f));
    EXPECT_TRUE(rc::nearlyEqual(last, {3, 0.5f, 4}, 0.01f));
    EXPECT_TRUE(rc::nearlyEqual(ufo->transform().rotation(), rc::Quat::euler(0, 30, 0)));
    EXPECT_TRUE(rc::nearlyEqual(robot->transform().position(), Transformation::kParkingPosition));
    EXPECT_EQ(tracker->tag(), "Untagged");

    // The ground ends at z = 50 and the robot is parked at z = 700. With gravity acting, three
    // seconds would drop it by some 44 units, so its body must be held until it returns.
    frames(3);
    EXPECT_TRUE(rc::nearlyEqual(robot->transform().position(), {0, 0, 700})); // it did not fall

    forms->UFO_To_Robot();
    EXPECT_EQ(tracker->tag(), "follow_this");
    // The hold is released on return; a body left kinematic would no longer respond to gravity or
    // forces.
    EXPECT_FALSE(robot->getComponent<rc::Rigidbody>()->isKinematic());
    EXPECT_EQ(robot->getComponent<rc::Animator>()->currentState(), "Roll2");
}

TEST_F(Forms, BackToTheRobotGivesBackItsControlsAndUsableJoysticks) {
    // Both trips run in the same scene, so the second starts from whatever the first left behind.
    // It also shows that isBike is cleared again when the robot comes back from the UFO.
    for (const bool toBike : {true, false}) {
        SCOPED_TRACE(toBike ? "bike" : "UFO");
        toBike ? forms->RobotToBike() : forms->Robot_To_UFO();
        EXPECT_FALSE(forms->RobotInput->activeSelf());
        // The sticks are switched off twice over: their parent is hidden and their images are
        // disabled. The way back must undo both, or the controls would be visible but dead.
        for (rc::Image* image : stickImages) {
            EXPECT_FALSE(image->enabled());
        }
        frames(2.2);
        rc::GameObject* vehicleInput = (toBike ? forms->BikeInput : forms->UFOInput).get();
        EXPECT_TRUE(vehicleInput->activeSelf());

        toBike ? forms->BikeToRobot() : forms->UFO_To_Robot();
        // The robot's model unfolds from the vehicle it was.
        const rc::Animator* anim = robot->getComponent<rc::Animator>();
        EXPECT_EQ(anim->getBool("isBike"), toBike);
        EXPECT_EQ(anim->getBool("isUFO"), !toBike);
        EXPECT_TRUE(forms->RobotInput->activeSelf());
        EXPECT_TRUE(forms->RobotCamera->activeSelf());
        EXPECT_TRUE(forms->BikeButton->activeSelf());
        EXPECT_FALSE(vehicleInput->activeSelf());
        for (rc::Image* image : stickImages) {
            EXPECT_TRUE(image->enabled()); // the sticks take touches again
        }
        frames(0.1);
    }
}

TEST_F(Forms, BikePauseAndResumeRestoreTheBikesSoundsAndShowOneInterstitial) {
    world.addSystem<rc::Services>(world);
    auto& adsManager = object("AdsManager");
    adsManager.addComponent<InterstitialAds>().AdUnitId = "test-interstitial";
    frames(1.5); // the interstitial loads
    forms->RobotToBike();
    frames(2.2);
    ASSERT_TRUE(bike->activeSelf());
    // The sound() helper turns off playOnAwake, so the engine has to be started by hand for the
    // pause to have something to stop.
    engine->play();
    // Cleared after play(), so the engine's own start is not counted and the sounds below come
    // from the pause and resume.
    events.clear();

    forms->BikePause();
    // Nearly stopped but not zero.
    EXPECT_FLOAT_EQ(world.timeScale(), 0.00001f);
    EXPECT_FALSE(forms->BikeControl->activeSelf());
    EXPECT_TRUE(forms->BikePausePanel->activeSelf());
    EXPECT_FALSE(engine->isPlaying());

    forms->BikeResume();
    EXPECT_FLOAT_EQ(world.timeScale(), 1);
    EXPECT_TRUE(forms->BikeControl->activeSelf());
    EXPECT_FALSE(forms->BikePausePanel->activeSelf());
    EXPECT_EQ(sounds("bike_engine"), 1);
    // The test itself did not start this source. It sits on a child of the bike, so resuming has
    // to reach the children's sounds too.
    EXPECT_EQ(sounds("bike_exhaust"), 1);
    EXPECT_TRUE(engine->isPlaying());
    int shown = 0;
    for (const auto& e : events) {
        // Counted over the pause and the resume together: the pair may show one interstitial, not
        // one each.
        shown += e.kind == "ad" && e.text("call") == "show";
    }
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace player_test
