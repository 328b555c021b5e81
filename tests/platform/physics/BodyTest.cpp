// Rigid bodies under the real simulation: falling, resting, kinematic and frozen bodies,
// forces in every mode, and the order of a physics step.

#include "PhysicsFixture.h"

namespace rc::test {
namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, FallsAndComesToRestOnTheGround) {
    staticBox("Ground");
    Rigidbody& rb = dynamicBox("Crate", {0, 5, 0}, true);
    step(10);
    EXPECT_LT(rb.position().y, 5.0f);
    EXPECT_LT(rb.velocity().y, -1.0f); // falling, and the velocity is read back
    step(190);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(rb.position().x, 0.0f, 1e-3f);
}

TEST_F(BodyTest, FrozenKinematicBodyIgnoresForcesUntilReleased) {
    staticBox("Ground");
    Rigidbody& rb = dynamicBox("Prop", {0, 3, 0}, true);
    rb.setConstraints(FreezeAll);
    rb.setKinematic(true);
    for (int i = 0; i < 20; ++i) {
        rb.addForce({0, 500, 0});
        rb.addForce({50, 0, 0}, ForceMode::VelocityChange);
        step();
    }
    EXPECT_EQ(rb.position(), (Vec3{0, 3, 0}));
    EXPECT_EQ(rb.velocity(), Vec3::zero());

    rb.setConstraints(FreezeNone);
    rb.setKinematic(false);
    step(25);
    EXPECT_LT(rb.position().y, 2.0f); // 0.5 s of free fall is about 1.2 m
    EXPECT_NEAR(rb.position().x, 0.0f, 1e-3f);
}

TEST_F(BodyTest, FrozenAxesDoNotMove) {
    Rigidbody& rb = dynamicBox("Slider", {0, 0, 0});
    rb.setConstraints(FreezePositionY | FreezeRotation);
    rb.setVelocity({1, 5, 0});
    rb.addForce({0, 100, 0});
    step(10);
    EXPECT_NEAR(rb.position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(rb.position().x, 0.2f, 1e-3f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsExpected) {
    struct Row {
        ForceMode mode;
        float expectedVx; // mass 2, force 10 along x, after one step
    };
    const Row rows[] = {
        {ForceMode::Force, 10.0f / 2 * kPhysicsStep},
        {ForceMode::Acceleration, 10.0f * kPhysicsStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0;
    for (const Row& row : rows) {
        Rigidbody& rb = dynamicBox("Body", {x, 0, 0});
        x += 10;
        rb.setMass(2);
        rb.setDrag(0);
        rb.addForce({10, 0, 0}, row.mode);
        step();
        EXPECT_NEAR(rb.velocity().x, row.expectedVx, 1e-4f) << static_cast<int>(row.mode);
        // Force and Acceleration last one step only; the others were instant.
        step();
        EXPECT_NEAR(rb.velocity().x, row.expectedVx, 1e-4f) << static_cast<int>(row.mode);
    }
}

TEST_F(BodyTest, GravityFlagCanBeToggled) {
    Rigidbody& rb = dynamicBox("Car", {0, 10, 0}, false);
    step(10);
    EXPECT_FLOAT_EQ(rb.position().y, 10.0f);
    rb.setUseGravity(true);
    step(10);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 0.05f);
}

TEST_F(BodyTest, BodyAddedOrRemovedLaterTakesOrReleasesTheColliders) {
    GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({0, 10, 0});
    GameObject& child = world.createObject("Child", &parent.transform());
    child.addComponent<SphereCollider>();
    step(5);
    EXPECT_FLOAT_EQ(child.transform().position().y, 10.0f);

    auto& rb = parent.addComponent<Rigidbody>();
    step(10);
    const float fallen = child.transform().position().y;
    EXPECT_LT(fallen, 9.9f);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 20, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.point.y, fallen + 0.5f, 1e-3f);

    world.destroy(rb);
    step(); // the body goes at the end of this frame, after its step
    const float left = child.transform().position().y;
    step(10);
    EXPECT_FLOAT_EQ(child.transform().position().y, left);
    ASSERT_TRUE(physics.raycast({0, 20, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, left + 0.5f, 1e-3f);
}

// A missile's make-up: a kinematic body whose only shape is a trigger, moved by code. Given a
// solid shape, or let go, it takes part in the simulation like any body.
TEST_F(BodyTest, KinematicBodyWithOnlyATriggerMovesItAndTakesPartOnceItChanges) {
    staticBox("Post", {3, 0, 0}, Vec3::one());
    GameObject& missile = world.createObject("Missile");
    missile.transform().setPosition({0, 0, 0});
    auto& rb = missile.addComponent<Rigidbody>();
    rb.setKinematic(true);
    rb.setUseGravity(true);
    auto& sensor = missile.addComponent<SphereCollider>();
    sensor.isTrigger = true;
    sensor.radius = 0.25f;
    std::vector<std::string>& lines = journals["missile"];
    log(sensor, lines);
    for (int i = 0; i < 30 && lines.empty(); ++i) {
        missile.transform().setPosition(missile.transform().position() + Vec3{0.1f, 0, 0});
        step();
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "enter:Post");
    EXPECT_EQ(missile.transform().position().y, 0.0f) << "kinematic: gravity does not pull it";

    missile.transform().setPosition({0, 10, 0});
    missile.addComponent<BoxCollider>();
    step();
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 20, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.rigidbody, &rb) << "its solid shape is part of the simulation";
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);

    rb.setKinematic(false);
    step(10);
    EXPECT_LT(missile.transform().position().y, 9.9f) << "let go, it falls";
}

TEST_F(BodyTest, ColliderMovedUnderABodyOrAwayFromItJoinsOrLeavesIt) {
    GameObject& carrier = world.createObject("Carrier");
    carrier.transform().setPosition({0, 10, 0});
    auto& rb = carrier.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    GameObject& cargo = world.createObject("Cargo");
    cargo.transform().setPosition({0, 20, 0});
    cargo.addComponent<SphereCollider>();
    step(2);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 30, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);

    cargo.transform().setParent(&carrier.transform());
    step();
    ASSERT_TRUE(physics.raycast({0, 30, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.rigidbody, &rb) << "a part of the body once under it";
    rb.setVelocity({0, -5, 0});
    step(10);
    EXPECT_NEAR(cargo.transform().position().y, 19.0f, 0.05f) << "and carried along";

    cargo.transform().setParent(nullptr);
    step();
    ASSERT_TRUE(physics.raycast({0, 30, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "on its own again";
    step(10);
    EXPECT_NEAR(cargo.transform().position().y, 19.0f, 0.05f) << "left where it was let go";
    EXPECT_NEAR(carrier.transform().position().y, 7.9f, 0.05f);
}

// Moves its object in onPhysicsStep and records where the object is at each step.
class Mover : public Behaviour {
public:
    int stepIndex = 0;
    int moveAt = -1;
    Vec3 moveTo;
    std::vector<Vec3> seen;
    void onPhysicsStep() override {
        seen.push_back(transform().position());
        if (stepIndex++ == moveAt) {
            transform().setPosition(moveTo);
        }
    }
};

TEST_F(BodyTest, StepSyncsMovesByCodeThenWritesTheSimulationBack) {
    Rigidbody& rb = dynamicBox("Runner", {0, 0, 0});
    rb.setVelocity({1, 0, 0});
    auto& mover = rb.gameObject().addComponent<Mover>();
    mover.moveAt = 3;
    mover.moveTo = {100, 0, 0};
    step(6);
    ASSERT_EQ(mover.seen.size(), 6u);
    // Each step's hook sees the pose the previous simulation step wrote back...
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mover.seen[static_cast<std::size_t>(i)].x, 0.02f * static_cast<float>(i), 1e-4f)
            << i;
    }
    // ...and a teleport by code is where the next simulation step starts, velocity kept.
    EXPECT_NEAR(mover.seen[4].x, 100.02f, 1e-3f);
    EXPECT_NEAR(rb.position().x, 100.06f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, BodylessColliderMovedByCodePushesAndIsCastAtItsNewPlace) {
    staticBox("Ground");
    BoxCollider& wall = staticBox("Wall", {50, 1, 0}, {1, 2, 4});
    Rigidbody& ball = dynamicSphere("Ball", {3, 0.5f, 0});
    ball.setUseGravity(true);
    step(5);
    // Code sweeps the wall through the ball: it must be pushed, not passed through.
    for (int i = 0; i < 50; ++i) {
        wall.transform().setPosition({-2.0f + 0.1f * static_cast<float>(i), 1, 0});
        step();
    }
    EXPECT_GT(ball.position().x, 3.0f);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({2.9f, 1, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, &wall);
}

} // namespace
} // namespace rc::test
