// Collider shapes as world triangles (what the navigation mesh is built from), and the
// physics components as the scene files configure them.

#include "PhysicsFixture.h"

#include "platform/core/Registry.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsComponents.h"

namespace rc::test {
namespace {

using ShapeTest = PhysicsFixture;

// The bounds start inside out, so the first point added sets both corners. With no points they
// stay inverted, which is why the test checks that there are triangles before it measures them.
struct Bounds {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

TEST_F(ShapeTest, WorldTrianglesCoverTheShapeAndFaceOutwards) {
    // Every object sits at (10, 2, -4), scaled by 2 on x and turned 90 degrees about Y
    // (so its local x runs along world z).
    struct Row {
        const char* name;
        std::function<Collider&(GameObject&)> add;
        // These are half sizes, measured after the scale and the turn, so a row's local x figure
        // shows up under z here and its local z figure under x.
        Vec3 extent; // expected world half-extents about the centre
        Vec3 centre;
    };
    // The sphere row expects 1 on all three axes although only x is scaled: the one stretched axis
    // grows the whole ball evenly and does not make an ellipsoid of it.
    const Row rows[] = {
        {"box",
         [](GameObject& o) -> Collider& {
             auto& c = o.addComponent<BoxCollider>();
             c.size = {1, 2, 3};
             // Local x is 1 long, doubled by the scale, so it gives a half extent of 1 along world
             // z; local z is 3 long and gives 1.5 along world x. The offset of 0.5 becomes 1 and
             // the turn points it to negative z, hence the centre at -4 - 1 = -5.
             c.center = {0.5f, 0, 0};
             return c;
         },
         {1.5f, 1, 1},
         {10, 2, -5}},
        {"sphere",
         [](GameObject& o) -> Collider& { return o.addComponent<SphereCollider>(); },
         {1, 1, 1},
         {10, 2, -4}},
        {"capsule along x",
         [](GameObject& o) -> Collider& {
             auto& c = o.addComponent<CapsuleCollider>();
             c.direction = CapsuleDirection::X;
             c.radius = 0.25f;
             // The height runs along the scaled axis: 2 doubled is 4, a half extent of 2 along
             // world z. The radius stays 0.25 because the two axes across it have scale 1.
             c.height = 2;
             return c;
         },
         {0.25f, 0.25f, 2},
         {10, 2, -4}},
        {"mesh",
         [](GameObject& o) -> Collider& {
             auto& c = o.addComponent<MeshCollider>();
             // A ground quad, wound to face up.
             c.setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
             return c;
         },
         {1, 0, 2},
         {10, 2, -4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject& o = world.createObject(row.name);
        o.transform().setPosition({10, 2, -4});
        o.transform().setLocalScale({2, 1, 1});
        o.transform().setRotation(Quat::euler(0, 90, 0));
        Collider& c = row.add(o);
        std::vector<Vec3> tris;
        c.appendWorldTriangles(tris);
        ASSERT_FALSE(tris.empty());
        // The list is flat, three corners to a triangle, and the loop further down reads i + 2
        // without a check of its own.
        ASSERT_EQ(tris.size() % 3, 0u);
        Bounds b;
        for (Vec3 p : tris) {
            b.add(p);
        }
        // The tolerance is a millimetre in world units, so a rounded shape needs corners at its
        // outermost points; a coarse ball that cuts them off would measure too small.
        EXPECT_TRUE(nearlyEqual(b.hi - b.lo, row.extent * 2, 1e-3f)) << (b.hi - b.lo);
        EXPECT_TRUE(nearlyEqual((b.hi + b.lo) * 0.5f, row.centre, 1e-3f)) << ((b.hi + b.lo) * 0.5f);
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            // The cross product is left unnormalised since just its sign counts. A triangle with
            // no area gives zero and fails the strict comparisons below.
            Vec3 n = cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
            Vec3 mid = (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
            // A flat mesh has no inside: the vector from its centre to a triangle lies in the
            // plane, so its dot product with the normal would be 0 and say nothing.
            if (row.extent.y == 0) {
                EXPECT_GT(n.y, 0) << "triangle " << i / 3; // the ground faces up
            } else {
                // The other shapes are convex about their centre, so an outward normal points the
                // same way as the line from the centre to the triangle.
                EXPECT_GT(dot(n, mid - row.centre), 0) << "triangle " << i / 3;
            }
        }
    }
}

TEST_F(ShapeTest, ComponentsAreConfiguredFromFileFields) {
    registerPhysicsComponents(world.registry());
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
                             "MeshCollider", "ParticleSystem"}) {
        EXPECT_NE(world.registry().find(name), nullptr) << name;
    }
    // A component that carries no type of its own is looked up by its C++ type. The setter answers
    // with an empty text on success. A failed assertion leaves this lambda but not the test.
    auto set = [&](Component& c, const char* field, FieldValue v) {
        const FieldDescriptor* d =
            c.type() ? c.type()->field(field) : world.registry().find(typeid(c))->field(field);
        ASSERT_NE(d, nullptr) << field;
        EXPECT_EQ(d->set(&c, v), "") << field;
    };
    auto number = [](double d) { return FieldValue{d}; };
    auto integer = [](std::int64_t i) { return FieldValue{i}; };

    // A mesh floor and a kinematic, frozen crate over it, all through their fields.
    GameObject& floor = world.stageObject("Floor");
    Component& mesh = world.registry().find("MeshCollider")->create(floor);
    FieldArray vertices, triangles;
    for (Vec3 v : {Vec3{-5, 0, -5}, Vec3{5, 0, -5}, Vec3{5, 0, 5}, Vec3{-5, 0, 5}}) {
        vertices.push_back(FieldValue{v});
    }
    // Same winding as the ground quad in the test above, so the floor faces up towards the crate.
    for (int i : {0, 2, 1, 0, 3, 2}) {
        triangles.push_back(integer(i));
    }
    set(mesh, "vertices", FieldValue{vertices});
    set(mesh, "triangles", FieldValue{triangles});
    set(mesh, "navArea", integer(static_cast<int>(NavArea::Walkable)));

    GameObject& crate = world.stageObject("Crate");
    crate.transform().setPosition({0, 2, 0});
    Component& box = world.registry().find("BoxCollider")->create(crate);
    set(box, "size", FieldValue{Vec3{1, 1, 1}});
    Component& rb = world.registry().find("Rigidbody")->create(crate);
    set(rb, "mass", number(3));
    set(rb, "isKinematic", FieldValue{true});
    set(rb, "constraints", integer(FreezeAll));
    world.commit(std::vector<GameObject*>{&floor, &crate});

    auto& body = static_cast<Rigidbody&>(rb);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(body.constraints(), static_cast<std::uint32_t>(FreezeAll));
    EXPECT_EQ(static_cast<MeshCollider&>(mesh).navArea, NavArea::Walkable);
    // Gravity would have pulled a free body down by now; a kinematic one keeps its height exactly.
    step(20);
    EXPECT_FLOAT_EQ(body.position().y, 2.0f);
    body.setKinematic(false);
    // Both holds have to go: a body that is no longer kinematic but still has all axes frozen
    // would not fall.
    body.setConstraints(FreezeNone);
    step(100);
    // The floor is at 0 and the crate is 1 high, so its middle comes to rest at 0.5 after a drop
    // of 1.5.
    EXPECT_NEAR(body.position().y, 0.5f, 0.06f); // rests on the mesh
}

} // namespace
} // namespace rc::test
