// Trigger enter / stay / exit, collisions with relative velocity, which pairs report, and
// dispatch that survives hooks deactivating what they touch.

#include "PhysicsFixture.h"

#include <algorithm>

namespace rc::test {
namespace {

using ContactTest = PhysicsFixture;
using Lines = std::vector<std::string>;

std::size_t count(const Lines& lines, const std::string& s) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), s));
}

TEST_F(ContactTest, TriggerSeesEnterStayEachStepAndExitOnBothSides) {
    BoxCollider& zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
    Rigidbody& ball = dynamicSphere("Ball", {-3, 0, 0}, 0.25f);
    ball.setVelocity({5, 0, 0}); // 0.1 m per step
    Lines& zoneLines = journals["zoneLines"];
    Lines& ballLines = journals["ballLines"];
    log(zone, zoneLines);
    log(ball, ballLines);
    step(80);

    ASSERT_FALSE(zoneLines.empty());
    EXPECT_EQ(zoneLines.front(), "enter:Ball");
    EXPECT_EQ(zoneLines.back(), "exit:Ball");
    EXPECT_EQ(count(zoneLines, "enter:Ball"), 1u);
    EXPECT_EQ(count(zoneLines, "exit:Ball"), 1u);
    // The ball overlaps the 2 m zone over 2.5 m of travel: about 25 steps, enter step included.
    const auto stays = count(zoneLines, "stay:Ball");
    EXPECT_GE(stays, 22u);
    EXPECT_LE(stays, 27u);
    EXPECT_EQ(ballLines.front(), "enter:Zone");
    EXPECT_EQ(count(ballLines, "stay:Zone"), stays);
    EXPECT_EQ(count(ballLines, "exit:Zone"), 1u);
}

TEST_F(ContactTest, LeavingTheSimulationWhileInsideEndsThePair) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject };
    for (Leave how : {Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(how));
        Lines lines;
        World w;
        w.addSystem<PhysicsWorld>(w);
        GameObject& zoneObject = w.createObject("Zone");
        zoneObject.addComponent<BoxCollider>().isTrigger = true;
        zoneObject.addComponent<ContactLog>().lines = &lines;
        GameObject& visitor = w.createObject("Visitor");
        auto& visitorCollider = visitor.addComponent<SphereCollider>();
        visitor.addComponent<Rigidbody>().setKinematic(true);
        for (int i = 0; i < 3; ++i) {
            w.advance(kPhysicsStep);
        }
        ASSERT_EQ(lines.front(), "enter:Visitor");
        ASSERT_EQ(count(lines, "stay:Visitor"), 3u);

        switch (how) {
        case Leave::DisableCollider:
            visitorCollider.setEnabled(false);
            break;
        case Leave::DeactivateObject:
            visitor.setActive(false);
            break;
        case Leave::DestroyObject:
            w.destroy(visitor);
            w.advance(0.001); // destruction happens at the end of the frame
            break;
        }
        EXPECT_EQ(lines.back(), "exit:Visitor");
        for (int i = 0; i < 3; ++i) {
            w.advance(kPhysicsStep);
        }
        EXPECT_EQ(count(lines, "exit:Visitor"), 1u);
        EXPECT_EQ(count(lines, "stay:Visitor"), 3u);

        if (how == Leave::DisableCollider) {
            visitorCollider.setEnabled(true);
            w.advance(kPhysicsStep);
            EXPECT_EQ(count(lines, "enter:Visitor"), 2u);
        } else if (how == Leave::DeactivateObject) {
            visitor.setActive(true);
            w.advance(kPhysicsStep);
            EXPECT_EQ(count(lines, "enter:Visitor"), 2u);
        }
    }
}

// Deactivates the other collider's object when it enters.
class Bouncer : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override { other.gameObject().setActive(false); }
};

TEST_F(ContactTest, HookThatDeactivatesTheOtherEndsThePairAtOnce) {
    BoxCollider& zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
    zone.gameObject().addComponent<Bouncer>();
    Lines& zoneLines = journals["zoneLines"];
    Lines& aLines = journals["aLines"];
    Lines& bLines = journals["bLines"];
    log(zone, zoneLines);
    Rigidbody& a = dynamicSphere("A", {0, 0, 0});
    Rigidbody& b = dynamicSphere("B", {1.5f, 0, 0});
    log(a, aLines);
    log(b, bLines);
    step(2);
    // The zone's log runs after the bouncer on the zone: by then each visitor is gone, and
    // the exit owed arrives at once; the visitors, inactive, hear nothing.
    EXPECT_EQ(zoneLines, (Lines{"exit:A", "exit:B"}));
    EXPECT_TRUE(aLines.empty());
    EXPECT_TRUE(bLines.empty());
}

TEST_F(ContactTest, PairsDispatchInRegistrationOrder) {
    Rigidbody& probe = dynamicSphere("Probe", {0, 0, 0});
    Lines& lines = journals["lines"];
    log(probe, lines);
    for (const char* name : {"T1", "T2", "T3"}) {
        trigger(name, {0, 0, 0});
    }
    step();
    EXPECT_EQ(lines, (Lines{"enter:T1", "stay:T1", "enter:T2", "stay:T2", "enter:T3", "stay:T3"}));
}

TEST_F(ContactTest, CollisionReportsRelativeVelocityAtFirstContact) {
    Rigidbody& a = dynamicSphere("A", {-2, 0, 0});
    Rigidbody& b = dynamicSphere("B", {2, 0, 0});
    a.setVelocity({4, 0, 0});
    b.setVelocity({-3, 0, 0});
    Lines& aLines = journals["aLines"];
    Lines& bLines = journals["bLines"];
    ContactLog& aLog = log(a, aLines);
    ContactLog& bLog = log(b, bLines);
    step(30);
    ASSERT_EQ(aLog.collisions.size(), 1u);
    ASSERT_EQ(bLog.collisions.size(), 1u);
    const Collision& forA = aLog.collisions.front();
    EXPECT_EQ(forA.gameObject, &b.gameObject());
    EXPECT_NEAR(forA.relativeVelocity.magnitude(), 7.0f, 7.0f * 0.02f);
    EXPECT_NEAR(forA.relativeVelocity.x, -7.0f, 7.0f * 0.02f); // the other's velocity seen from A
    EXPECT_NEAR(bLog.collisions.front().relativeVelocity.x, 7.0f, 7.0f * 0.02f);
    // They meet after 3 m of closing at 7 m/s, A's surface then at -2 + 4 * 3 / 7 + 0.5.
    EXPECT_NEAR(forA.point.x, -2.0f + 12.0f / 7.0f + 0.5f, 0.15f);
}

TEST_F(ContactTest, ColliderUnderABodyOnAParentReportsToBothObjects) {
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({-3, 0, 0});
    auto& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    GameObject& bumper = world.createObject("Bumper", &car.transform());
    bumper.transform().setLocalPosition({1, 0, 0});
    auto& bumperCollider = bumper.addComponent<BoxCollider>();
    Rigidbody& target = dynamicBox("Target", {3, 0, 0});
    rb.setVelocity({5, 0, 0});
    Lines& carLines = journals["carLines"];
    Lines& bumperLines = journals["bumperLines"];
    Lines& targetLines = journals["targetLines"];
    log(rb, carLines);
    log(bumperCollider, bumperLines);
    ContactLog& targetLog = log(target, targetLines);
    step(45); // they meet after about 40 steps
    EXPECT_EQ(carLines, (Lines{"collision:Target"}));
    EXPECT_EQ(bumperLines, (Lines{"collision:Target"}));
    ASSERT_EQ(targetLog.collisions.size(), 1u);
    EXPECT_EQ(targetLog.collisions.front().gameObject, &car);
    EXPECT_EQ(targetLog.collisions.front().collider, &bumperCollider);
}

TEST_F(ContactTest, TriggerCarriedByAMovingBodyMovesWithIt) {
    // A pickup's trigger on the body's own object, and one on a child of it.
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "on a child" : "on the body's object");
        Lines lines;
        World w;
        PhysicsWorld& p = w.addSystem<PhysicsWorld>(w);
        GameObject& post = w.createObject("Post");
        post.transform().setPosition({3, 0, 0});
        post.addComponent<BoxCollider>();
        GameObject& carrier = w.createObject("Carrier");
        auto& rb = carrier.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        GameObject& holder = onChild ? w.createObject("Sensor", &carrier.transform()) : carrier;
        auto& sensor = holder.addComponent<SphereCollider>();
        sensor.isTrigger = true;
        sensor.radius = 0.25f;
        holder.addComponent<ContactLog>().lines = &lines;
        rb.setVelocity({5, 0, 0}); // reaches the post after about 25 steps
        for (int i = 0; i < 40; ++i) {
            w.advance(kPhysicsStep);
        }
        EXPECT_NEAR(carrier.transform().position().x, 4.0f, 0.05f);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "enter:Post");
        RaycastHit hit;
        ASSERT_TRUE(p.raycast({4, 5, 0}, {0, -1, 0}, 10, {}, hit, TriggerQuery::Collide));
        EXPECT_EQ(hit.collider, &sensor);
    }
}

TEST_F(ContactTest, WhichPairsReport) {
    // Two statics never report, until code moves one of them.
    BoxCollider& zone = trigger("Zone", {20, 0, 0});
    BoxCollider& post = staticBox("Post", {20, 0, 0}, Vec3::one());
    Lines& zoneLines = journals["zoneLines"];
    log(zone, zoneLines);
    step(3);
    EXPECT_TRUE(zoneLines.empty());
    post.transform().setPosition({20.1f, 0, 0});
    step();
    EXPECT_EQ(zoneLines, (Lines{"enter:Post", "stay:Post"}));

    // Layers that do not collide neither touch nor report.
    physics.setLayerCollision(8, 9, false);
    EXPECT_FALSE(physics.layersCollide(9, 8));
    BoxCollider& ground = staticBox("Ground");
    ground.gameObject().setLayer(9);
    BoxCollider& zone9 = trigger("Zone9", {-20, 5, 0});
    zone9.gameObject().setLayer(9);
    Lines& zone9Lines = journals["zone9Lines"];
    log(zone9, zone9Lines);
    Rigidbody& ghost = dynamicBox("Ghost", {-20, 5, 0}, true);
    ghost.gameObject().setLayer(8);
    Rigidbody& solid = dynamicBox("Solid", {-10, 5, 0}, true);
    step(100);
    EXPECT_TRUE(zone9Lines.empty());
    EXPECT_LT(ghost.position().y, -5.0f); // fell through the ground
    EXPECT_NEAR(solid.position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, ShapesThatChangeWithoutMovingTakeEffectAtTheNextStep) {
    // Configured fields changed by code on a collider that never moves.
    BoxCollider& zone = trigger("Zone", {0, 10, 0}, {0.5f, 0.5f, 0.5f});
    Lines& zoneLines = journals["zoneLines"];
    log(zone, zoneLines);
    dynamicBox("Visitor", {2, 10, 0});
    step(10);
    EXPECT_TRUE(zoneLines.empty());
    zone.size = {6, 1, 1}; // now reaches the visitor
    step();
    EXPECT_EQ(zoneLines, (Lines{"enter:Visitor", "stay:Visitor"}));

    // A layer changed under a body at rest: it falls through.
    BoxCollider& floor = staticBox("Floor", {30, -0.5f, 0}, {4, 1, 4});
    Rigidbody& crate = dynamicBox("Crate", {30, 0.5f, 0}, true);
    step(50);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    physics.setLayerCollision(3, 4, false);
    crate.gameObject().setLayer(3);
    step(); // the crate's own layer takes it out of the floor's reach at once
    floor.gameObject().setLayer(4);
    step(50);
    EXPECT_LT(crate.position().y, 0.0f);

    // A shape that code moved and then left standing still hits with no speed of its own.
    BoxCollider& paddle = staticBox("Paddle", {-30, 0, 0}, {1, 4, 4});
    for (int i = 0; i < 10; ++i) {
        paddle.transform().translate({0.1f, 0, 0}, Space::World);
        step();
    }
    step(5);
    Rigidbody& ball = dynamicSphere("Ball", {-26, 0, 0});
    ball.setVelocity({-5, 0, 0});
    Lines& ballLines = journals["ballLines"];
    ContactLog& ballLog = log(ball, ballLines);
    step(30);
    ASSERT_FALSE(ballLog.collisions.empty());
    EXPECT_NEAR(ballLog.collisions.front().relativeVelocity.x, 5.0f, 0.1f)
        << "the paddle stands still: only the ball's speed counts";
}

// Pairs whose sides stand still are not tested again, their contact standing as it was: a
// kinematic body parked in a zone stays every step, and what moves next (the body, or a part
// of it within the body) is seen at the next step.
TEST_F(ContactTest, PairsStandingStillKeepTheirContact) {
    BoxCollider& zone = trigger("Zone", {0, 0, 0}, {2, 2, 2});
    BoxCollider& wall = staticBox("Wall", {0, 0, 10}, {2, 2, 1});
    Lines& zoneLines = journals["zoneLines"];
    Lines& wallLines = journals["wallLines"];
    log(zone, zoneLines);
    log(wall, wallLines);
    GameObject& truck = world.createObject("Truck");
    truck.addComponent<Rigidbody>().setKinematic(true);
    GameObject& cab = world.createObject("Cab", &truck.transform());
    cab.addComponent<BoxCollider>();
    GameObject& crane = world.createObject("Crane", &truck.transform());
    crane.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    step(20);
    EXPECT_EQ(count(zoneLines, "stay:Cab"), 20u);
    EXPECT_TRUE(wallLines.empty());

    crane.transform().setLocalPosition({0, 0, 9.5f}); // the truck stands, its crane reaches out
    step();
    EXPECT_EQ(count(wallLines, "collision:Crane"), 1u);
    truck.transform().setPosition({0, 0, -5}); // out of the zone, the crane off the wall
    step();
    EXPECT_EQ(zoneLines.back(), "exit:Cab");
    step(5);
    EXPECT_EQ(count(zoneLines, "stay:Cab"), 21u) << "none once it left";
}

TEST_F(ContactTest, ShapesNobodySimulatesReportWhereverTheListenerIs) {
    // A kinematic truck (its box on a child) and a body-less crate, both moved by code into
    // a static wall: one listener, on the wall, the truck, the cab, the crate or nowhere.
    enum class At { Wall, Truck, Cab, Crate, Nowhere };
    struct Row {
        At at;
        Lines heard;
    };
    const Row rows[] = {
        {At::Wall, {"collision:Cab", "collision:Crate"}},
        {At::Truck, {"collision:Wall"}},
        {At::Cab, {"collision:Wall"}},
        {At::Crate, {"collision:Wall"}},
        {At::Nowhere, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.at));
        Lines lines;
        World w;
        w.addSystem<PhysicsWorld>(w);
        GameObject& wall = w.createObject("Wall");
        wall.transform().setPosition({3, 0, 0});
        wall.addComponent<BoxCollider>().size = {1, 1, 10};
        GameObject& truck = w.createObject("Truck");
        truck.addComponent<Rigidbody>().setKinematic(true);
        GameObject& cab = w.createObject("Cab", &truck.transform());
        cab.addComponent<BoxCollider>();
        GameObject& crate = w.createObject("Crate");
        crate.transform().setPosition({0, 0, 3});
        crate.addComponent<BoxCollider>();
        GameObject* listener = row.at == At::Wall    ? &wall
                               : row.at == At::Truck ? &truck
                               : row.at == At::Cab   ? &cab
                               : row.at == At::Crate ? &crate
                                                     : nullptr;
        if (listener) {
            listener->addComponent<ContactLog>().lines = &lines;
        }
        w.advance(kPhysicsStep);
        truck.transform().setPosition({2.2f, 0, 0});
        crate.transform().setPosition({2.2f, 0, 3});
        for (int i = 0; i < 5; ++i) {
            w.advance(kPhysicsStep);
        }
        EXPECT_EQ(lines, row.heard);
    }
}

TEST_F(ContactTest, AListenerAddedToAShapeAlreadyTouchingHearsItAtTheNextStep) {
    // Nobody listened while the crate stood against the wall and the pole in the zone, so
    // those pairs were never tested: the listeners added afterwards hear them begin.
    staticBox("Wall", {3, 0, 0}, {1, 1, 1});
    BoxCollider& zone = trigger("Zone", {0, 0, 10}, {2, 2, 2});
    GameObject& crate = world.createObject("Crate");
    crate.addComponent<BoxCollider>();
    GameObject& pole = world.createObject("Pole");
    pole.transform().setPosition({0, 0, 20});
    pole.addComponent<BoxCollider>();
    step();
    crate.transform().setPosition({2.2f, 0, 0});
    pole.transform().setPosition({0, 0, 10});
    step(3);
    Lines& crateLines = journals["crateLines"];
    Lines& zoneLines = journals["zoneLines"];
    log(*crate.getComponent<BoxCollider>(), crateLines);
    log(zone, zoneLines);
    step(2);
    EXPECT_EQ(crateLines, (Lines{"collision:Wall"}));
    EXPECT_EQ(zoneLines, (Lines{"enter:Pole", "stay:Pole", "stay:Pole"}));

    // A box that settled on the ground as a dynamic body, then was made kinematic where it
    // lies: nobody heard it any more, and the listener added later does, though neither side
    // has moved since.
    staticBox("Ground", {40, -0.5f, 0}, {10, 1, 10});
    Rigidbody& box = dynamicBox("Box", {40, 0.6f, 0}, true);
    step(60);
    box.setKinematic(true);
    step(3);
    Lines& boxLines = journals["boxLines"];
    log(box, boxLines);
    step(2);
    EXPECT_EQ(boxLines, (Lines{"collision:Ground"}));
}

} // namespace
} // namespace rc::test
