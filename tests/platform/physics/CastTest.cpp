// Ray casts and line casts: nearest hit, layer masks, triggers, compound bodies.

#include "PhysicsFixture.h"

namespace rc::test {
namespace {

class CastTest : public PhysicsFixture {
protected:
    // Along +Z from the origin: a trigger at z = 3, a box on layer 4 at z = 5, a box on
    // layer 6 at z = 10. Built this frame, never stepped: casts must see them anyway.
    void SetUp() override {
        trigger("Zone", {0, 0, 3});
        staticBox("Near", {0, 0, 5}, Vec3::one()).gameObject().setLayer(4);
        staticBox("Far", {0, 0, 10}, Vec3::one()).gameObject().setLayer(6);
    }
    static LayerMask layers(std::initializer_list<int> ls) {
        LayerMask m{0};
        for (int l : ls) {
            m.bits |= 1u << l;
        }
        return m;
    }
};

TEST_F(CastTest, RaycastFindsTheNearestColliderTheMaskAllows) {
    struct Row {
        LayerMask mask;
        TriggerQuery triggers;
        float maxDistance;
        const char* expected; // nullptr: no hit
        float distance;
    };
    const Row rows[] = {
        {LayerMask{}, TriggerQuery::Ignore, 100, "Near", 4.5f},
        {LayerMask{}, TriggerQuery::Collide, 100, "Zone", 2.5f},
        {layers({6}), TriggerQuery::Ignore, 100, "Far", 9.5f},
        {layers({0, 6}), TriggerQuery::Collide, 100, "Zone", 2.5f},
        {layers({1, 2}), TriggerQuery::Collide, 100, nullptr, 0},
        {LayerMask{}, TriggerQuery::Ignore, 4, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected ? row.expected : "miss");
        RaycastHit hit;
        const bool found =
            physics.raycast({0, 0, 0}, {0, 0, 2}, row.maxDistance, row.mask, hit, row.triggers);
        ASSERT_EQ(found, row.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().name(), row.expected);
            EXPECT_NEAR(hit.distance, row.distance, 1e-3f);
            EXPECT_TRUE(nearlyEqual(hit.point, {0, 0, row.distance}, 1e-3f));
            EXPECT_TRUE(nearlyEqual(hit.normal, {0, 0, -1}, 1e-3f));
        }
    }
}

TEST_F(CastTest, LinecastStopsAtItsEndAndSkipsShapesItStartsIn) {
    RaycastHit hit;
    EXPECT_FALSE(physics.linecast({0, 0, 0}, {0, 0, 4.4f}, LayerMask{}, hit));
    EXPECT_TRUE(physics.linecast({0, 0, 0}, {0, 0, 4.6f}, LayerMask{}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // From inside Near outwards: Near is not hit, Far is.
    ASSERT_TRUE(physics.linecast({0, 0, 5}, {0, 0, 20}, LayerMask{}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
}

TEST_F(CastTest, HitOnAChildOfABodyNamesTheChildAndTheBody) {
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({20, 0, 0});
    auto& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    car.addComponent<BoxCollider>().size = {2, 1, 2};
    GameObject& roof = world.createObject("Roof", &car.transform());
    roof.transform().setLocalPosition({0, 2, 0});
    roof.setLayer(3);
    roof.addComponent<SphereCollider>();
    step();
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({20, 10, 0}, {0, -1, 0}, 100, LayerMask{}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Roof");
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // Masking out the roof's layer reaches the car's own box below it.
    LayerMask notRoof;
    notRoof.bits &= ~(1u << 3);
    ASSERT_TRUE(physics.raycast({20, 10, 0}, {0, -1, 0}, 100, notRoof, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Car");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(CastTest, ChildMovedInTheFrameItsBodyIsMovedIsCastAtItsNewPlace) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic body" : "dynamic body");
        const float x = kinematic ? -20.0f : -40.0f;
        GameObject& car = world.createObject("Car");
        car.transform().setPosition({x, 0, 0});
        auto& rb = car.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setKinematic(kinematic);
        car.addComponent<BoxCollider>().size = {2, 1, 2};
        GameObject& roof = world.createObject("Roof", &car.transform());
        roof.transform().setLocalPosition({0, 2, 0});
        roof.addComponent<SphereCollider>();
        step();
        // Code drives the car on and slides its roof back in the same frame.
        car.transform().setPosition({x, 0, 10});
        roof.transform().setLocalPosition({0, 2, 3});
        step();
        RaycastHit hit;
        ASSERT_TRUE(physics.raycast({x, 10, 13}, {0, -1, 0}, 100, LayerMask{}, hit));
        EXPECT_EQ(hit.collider, roof.getComponent<SphereCollider>());
        EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    }
}

TEST_F(CastTest, WhatJoinedIsCastAtOnceAndWhatMovedWaitsForTheStep) {
    GameObject& crate = world.createObject("Crate");
    crate.transform().setPosition({30, 0, 0});
    crate.addComponent<BoxCollider>();
    step();
    RaycastHit hit;
    const auto nearAlongZ = [&] {
        return physics.raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask{}, hit) ? hit.distance : -1.0f;
    };
    // Code moves Near away: casts find it where the last step left it, before and after
    // something joins (the joiner itself is found at once).
    world.find("Near")->transform().setPosition({50, 0, 5});
    EXPECT_NEAR(nearAlongZ(), 4.5f, 1e-4f);
    staticBox("Joiner", {0, 20, 0}, Vec3::one());
    ASSERT_TRUE(physics.raycast({0, 30, 0}, {0, -1, 0}, 100, LayerMask{}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Joiner");
    EXPECT_NEAR(nearAlongZ(), 4.5f, 1e-4f);
    step();
    EXPECT_NEAR(nearAlongZ(), 9.5f, 1e-4f) << "Near moved away at the step, Far is next";

    // An object that moved and got a second collider: both are cast at its new place.
    crate.transform().setPosition({30, 0, 20});
    crate.addComponent<SphereCollider>().center = {0, 3, 0};
    ASSERT_TRUE(physics.raycast({30, 10, 20}, {0, -1, 0}, 100, LayerMask{}, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    ASSERT_TRUE(physics.raycast({30, 1.5f, 20}, {0, -1, 0}, 100, LayerMask{}, hit));
    EXPECT_EQ(hit.collider, crate.getComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
}

TEST_F(CastTest, BoxesAreMetExactlyWhereTheirFacesAre) {
    // A wide ground: its top face, not a centimetre above or below it.
    staticBox("Ground", {0, -0.5f, -200}, {400, 1, 400});
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({7.3f, 0.55f, -31}, {0, -1, 0}, 1, LayerMask{}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    EXPECT_NEAR(hit.distance, 0.55f, 1e-4f);
    EXPECT_TRUE(nearlyEqual(hit.normal, {0, 1, 0}, 1e-4f));

    // A 2 m box turned 45 degrees about y, standing alone and as the turned part of a body:
    // rays along +z from 10 m in front of its centre, at offsets across.
    const float root2 = std::sqrt(2.0f);
    const Quat turned = Quat::euler(0, 45, 0);
    GameObject& alone = world.createObject("Alone");
    alone.transform().setPositionAndRotation({20, 0, -100}, turned);
    alone.addComponent<BoxCollider>().size = {2, 2, 2};
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({40, 0, -100});
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<SphereCollider>().center = {0, 5, 0};
    GameObject& part = world.createObject("Part", &car.transform());
    part.transform().setLocalRotation(turned);
    part.addComponent<BoxCollider>().size = {2, 2, 2};
    step();
    struct Row {
        float across;
        bool hits;
        float distance; // to where it meets the box's near faces
    };
    const Row rows[] = {
        {0.5f, true, 10 - root2 + 0.5f},
        {-0.5f, true, 10 - root2 + 0.5f},
        {1.4f, true, 10 - root2 + 1.4f},   // a centimetre and a half inside the corner
        {1.43f, false, 0},                 // a centimetre and a half past it
    };
    for (const char* name : {"Alone", "Part"}) {
        const Vec3 centre = world.find(name)->transform().position();
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(name) + " across " + std::to_string(row.across));
            const Vec3 from = centre + Vec3{row.across, 0, -10};
            const bool found = physics.raycast(from, {0, 0, 1}, 20, LayerMask{}, hit);
            ASSERT_EQ(found, row.hits);
            if (found) {
                EXPECT_EQ(hit.collider->gameObject().name(), name);
                EXPECT_NEAR(hit.distance, row.distance, 1e-4f);
                const float side = row.across > 0 ? 1.0f : -1.0f;
                EXPECT_TRUE(nearlyEqual(hit.normal, Vec3{side, 0, -1} / root2, 1e-4f));
            }
        }
    }
}

} // namespace
} // namespace rc::test
