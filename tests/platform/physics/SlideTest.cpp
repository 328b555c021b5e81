// Slides: a mover swept through the world stops at the obstacles that nothing pushes, slides
// along them, pushes the dynamic bodies it meets, and reports what it runs into as a collision
// at the speed it came at.

#include "PhysicsFixture.h"

#include <algorithm>

namespace rc::test {
namespace {

using Lines = std::vector<std::string>;

// Moves its object each physics step as the characters and vehicles do: as far as a slide
// lets it.
class Slider : public Behaviour {
public:
    Vec3 velocity;
    LayerMask obstacles;
    SlidePlane plane = SlidePlane::Level;

    void onPhysicsStep() override {
        const Vec3 moved = world().system<PhysicsWorld>()->slide(
            gameObject(), velocity, world().deltaTime(), obstacles, plane);
        transform().setPosition(transform().position() + moved);
    }
};

class SlideTest : public PhysicsFixture {
protected:
    // A ball-shaped mover, 0.5 m round, on the Player layer (8) at a point.
    Slider& mover(Vec3 at, Vec3 velocity) {
        GameObject& o = world.createObject("Mover");
        o.setLayer(8);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>();
        auto& s = o.addComponent<Slider>();
        s.velocity = velocity;
        return s;
    }
    Vec3 at(const Slider& s) const { return s.transform().position(); }
};

TEST_F(SlideTest, AMoverStopsShortOfAWallAndSlidesAlongIt) {
    // A wall whose face is at x = 4.5; the mover runs at it slantwise, 0.2 m a step each way.
    staticBox("Wall", {5, 1, 0}, {1, 4, 40});
    Slider& s = mover({0, 1, 0}, {10, 0, 10});
    step(60);
    EXPECT_NEAR(at(s).x, 4.0f, 0.03f) << "against the wall, not in it";
    EXPECT_NEAR(at(s).z, 12.0f, 0.05f) << "along the wall at its own pace";
    EXPECT_FLOAT_EQ(at(s).y, 1.0f);

    // Straight at it: it stands.
    s.velocity = {10, 0, 0};
    const Vec3 before = at(s);
    step(10);
    EXPECT_TRUE(nearlyEqual(at(s), before, 0.01f));
}

TEST_F(SlideTest, ItStopsAtWhatNothingPushesOnItsLayersAndPushesTheRest) {
    enum class Kind { Static, OtherLayer, Trigger, KinematicBody, DynamicBody, ItsOwn };
    struct Row {
        const char* name;
        Kind kind;
        bool stops;
    };
    const Row rows[] = {
        {"a static collider", Kind::Static, true},
        {"one on a layer not asked for", Kind::OtherLayer, false},
        {"a trigger", Kind::Trigger, false},
        {"a kinematic body", Kind::KinematicBody, true},
        {"a dynamic body (pushed)", Kind::DynamicBody, false},
        {"a collider of its own", Kind::ItsOwn, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        w.addSystem<PhysicsWorld>(w);
        GameObject& m = w.createObject("Mover");
        m.addComponent<SphereCollider>();
        auto& slider = m.addComponent<Slider>();
        slider.velocity = {5, 0, 0};
        slider.obstacles.bits = 1u << 0;
        GameObject& box =
            w.createObject("Box", row.kind == Kind::ItsOwn ? &m.transform() : nullptr);
        box.transform().setPosition({3, 0, 0});
        auto& c = box.addComponent<BoxCollider>();
        c.isTrigger = row.kind == Kind::Trigger;
        if (row.kind == Kind::OtherLayer) {
            box.setLayer(4);
        }
        if (row.kind == Kind::KinematicBody || row.kind == Kind::DynamicBody) {
            auto& rb = box.addComponent<Rigidbody>();
            rb.setUseGravity(false);
            rb.setKinematic(row.kind == Kind::KinematicBody);
        }
        for (int i = 0; i < 40; ++i) { // 4 m
            w.advance(kPhysicsStep);
        }
        const float x = m.transform().position().x;
        if (row.stops) {
            EXPECT_NEAR(x, 2.0f, 0.03f);
        } else {
            EXPECT_NEAR(x, 4.0f, 0.01f);
        }
        if (row.kind == Kind::DynamicBody) {
            EXPECT_GT(box.transform().position().x, 3.5f) << "not pushed";
        }
    }
}

TEST_F(SlideTest, RunningIntoAnObstacleIsOneCollisionAtTheSpeedOfTheRam) {
    BoxCollider& post = staticBox("Post", {3, 0, 0}, {1, 2, 1});
    Lines& postLines = journals["post"];
    Lines& moverLines = journals["mover"];
    ContactLog& postLog = log(post, postLines);
    Slider& s = mover({0, 0, 0}, {8, 0, 0});
    s.obstacles.bits = 1u << 0;
    ContactLog& moverLog = log(s, moverLines);
    step(40); // there in 13 steps, then pressing on
    ASSERT_EQ(postLog.collisions.size(), 1u);
    EXPECT_TRUE(nearlyEqual(postLog.collisions[0].relativeVelocity, {8, 0, 0}, 1e-3f));
    EXPECT_EQ(postLog.collisions[0].collider->gameObject().name(), "Mover");
    ASSERT_EQ(moverLog.collisions.size(), 1u);
    EXPECT_TRUE(nearlyEqual(moverLog.collisions[0].relativeVelocity, {-8, 0, 0}, 1e-3f));
    EXPECT_EQ(moverLines.front(), "collision:Post");

    // Back off and run in again, slower: a new touch.
    s.velocity = {-2, 0, 0};
    step(10);
    s.velocity = {3, 0, 0};
    step(20);
    ASSERT_EQ(postLog.collisions.size(), 2u);
    EXPECT_NEAR(postLog.collisions[1].relativeVelocity.magnitude(), 3.0f, 1e-3f);
}

// A turn takes a mover a little way into a wall: it is put out at once. One put deep into a
// shape moves out of it, but no deeper in.
TEST_F(SlideTest, AMoverALittleWayIntoAWallIsPutOutAndOneDeepInWalksOut) {
    staticBox("Box", {3, 0, 0}, {2, 2, 2}); // its west face at x = 2
    Slider& s = mover({1.7f, 0, 0}, {5, 0, 0}); // 0.2 m into it
    s.obstacles.bits = 1u << 0;
    step();
    EXPECT_NEAR(at(s).x, 1.49f, 0.01f) << "put out of it";

    s.transform().setPosition({2.2f, 0, 0}); // its middle 0.2 m in, its side 0.7 m
    step(5);
    EXPECT_NEAR(at(s).x, 2.2f, 0.01f) << "deeper in";
    s.velocity = {-5, 0, 0};
    step(5); // half a metre back: far enough in to be put out the rest of the way
    EXPECT_LT(at(s).x, 1.5f) << "held back on the way out";
    EXPECT_GT(at(s).x, 1.2f);
}

TEST_F(SlideTest, AFreeSlideMeetsTheGroundAndRunsAlongIt) {
    staticBox("Ground").gameObject().setLayer(10);
    Slider& s = mover({0, 2, 0}, {5, -5, 0});
    s.obstacles.bits = 1u << 10;
    s.plane = SlidePlane::Free;
    step(30); // 3 m down and 3 m along
    EXPECT_NEAR(at(s).y, 0.5f, 0.03f) << "on the ground, not through it";
    EXPECT_NEAR(at(s).x, 3.0f, 0.05f);
}

} // namespace
} // namespace rc::test
