/*
 * Drives a third-person robot through physics, input and animation together. The fixture drops it
 * above a ground box; tests first let it land, then feed the joystick, axes or buttons and compare
 * the position and animator state after a set time. Most distances follow from a walking speed of
 * 4 per second, so the timing of the calls matters as much as their order.
 */
#include "PackagesFixture.h"

#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"

#include <functional>

namespace rc::test {
namespace {

class ThirdPersonTest : public PackagesTest {
protected:
    void SetUp() override {
        PackagesTest::SetUp();
        // The ground and the robot's capsule below are colliders, and landing on one but not the
        // other is what the first test relies on.
        world.addSystem<PhysicsWorld>(world);
        input = &world.addSystem<InputSystem>();
        // Centred at -0.5 and 1 thick, so its top lies at y = 0, the height the tests expect after
        // landing.
        spawn("ground", {0, -0.5f, 0}).addComponent<BoxCollider>().size = {100, 1, 100};
        moveStick = &spawn("move stick", {}, "JoyStick1").addComponent<Joystick>();
        GameObject& robot = spawn("robot", {0, 3, 0}, "Player");
        auto& capsule = robot.addComponent<CapsuleCollider>(); // its own collider: not ground
        capsule.center = {0, 1, 0};
        animator = &robot.addComponent<Animator>();
        animator->states = {{"Idle", 1, true}, {"Run", 1, true}, {"Jump", 2, false}};
        controller = &robot.addComponent<ThirdPersonController>();
    }
    Vec3 position() const { return controller->transform().position(); }

    InputSystem* input = nullptr;
    Joystick* moveStick = nullptr;
    Animator* animator = nullptr;
    ThirdPersonController* controller = nullptr;
};

TEST_F(ThirdPersonTest, FallsToTheGroundThenRunsWithTheJoystickOrTheAxes) {
    // Covers the fall from y = 3, which takes about 0.8 s under normal gravity.
    seconds(1.5);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(position().y, 0, 0.01f) << "lands on the ground, not on its own capsule";
    EXPECT_EQ(animator->currentState(), "Idle");

    moveStick->setDeflection(0, 1);
    seconds(1);
    EXPECT_NEAR(position().z, 4, 0.1f);
    EXPECT_EQ(animator->currentState(), "Run");
    controller->sprintOn();
    seconds(1);
    // Sprinting covers 7 in this second, on top of the 4 walked before: 4 + 7 = 11.
    EXPECT_NEAR(position().z, 11, 0.1f);

    moveStick->setDeflection(0, 0);
    controller->sprintOff();
    input->setAxis("Horizontal", 1); // the resting joystick leaves the axes in charge
    seconds(1);
    EXPECT_NEAR(position().x, 4, 0.1f);
    input->setAxis("Horizontal", 0);
    frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(position().y, 0, 0.01f);
}

// A wall on its obstacle layers stops it; walking on slantwise it goes along the wall.
TEST_F(ThirdPersonTest, AWallOnItsObstacleLayersStopsItAndItWalksAlongIt) {
    GameObject& wall = spawn("wall", {0, 1, 5});
    wall.setLayer(3);
    wall.addComponent<BoxCollider>().size = {40, 4, 1}; // face at z = 4.5
    // The mask holds one bit per layer, so bit 3 matches the layer given to the wall above.
    controller->obstacleMask.bits = 1u << 3;
    seconds(1.5);
    // A diagonal of length 1, which gives about 2.8 per second on each axis. In 3 s that would
    // reach 8.5 both ways; z is held at 4 by the wall, while x must still pass 6.
    moveStick->setDeflection(0.7071f, 0.7071f);
    seconds(3);
    EXPECT_NEAR(position().z, 4.0f, 0.05f) << "the capsule against the wall";
    EXPECT_GT(position().x, 6) << "along it";
    EXPECT_NEAR(position().y, 0, 0.01f);
}

// The game takes the robot's controls away by switching the sticks' images off (until the
// instructions are read) or hiding them (while a vehicle is in play, the robot parked but
// active); the bike's own stick feeds the standard axes meanwhile.
TEST_F(ThirdPersonTest, ControlsTakenAwayHoldItStillWhateverFeedsTheAxes) {
    auto& image = moveStick->gameObject().addComponent<Image>();
    const struct {
        const char* name;
        std::function<void(bool)> takeAway;
    } cases[] = {
        {"image off", [&](bool off) { image.setEnabled(!off); }},
        {"stick hidden", [&](bool off) { moveStick->gameObject().setActive(!off); }},
    };
    seconds(1.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.takeAway(true);
        // Taken anew in each case, because the robot has walked 4 further north by the time the
        // second one starts.
        const Vec3 before = position();
        input->setAxis("Vertical", 1);
        seconds(1);
        EXPECT_TRUE(nearlyEqual(position(), before, 1e-3f)) << position();
        EXPECT_EQ(animator->currentState(), "Idle");

        // The axis is still at 1 from above, so giving the controls back is enough to set the
        // robot walking.
        c.takeAway(false);
        seconds(1);
        EXPECT_NEAR(position().z, before.z + 4, 0.1f) << "given back: the axes walk again";
        // Lets the robot come to rest before the next case takes its controls away.
        input->setAxis("Vertical", 0);
        frames(1);
    }
}

TEST_F(ThirdPersonTest, JumpsFromTheGroundAndLandsAgain) {
    seconds(1.5);
    input->pressButton("Jump");
    frames(5);
    EXPECT_GT(position().y, 0.3f);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_EQ(animator->currentState(), "Jump");
    // The robot is down again well within the 2 s of the Jump state, so Idle here shows that
    // landing cuts the state short.
    seconds(1);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(position().y, 0, 0.01f);
    EXPECT_EQ(animator->currentState(), "Idle")
        << "back at rest on landing, before the jump state ends";
}

} // namespace
} // namespace rc::test
