/*
 * Checks how template text becomes object trees: nested instances, overrides at several levels,
 * variants, and references that must land in the right copy. The fixture adds three templates,
 * Gun, Tank (which contains a Gun) and FastGun (which is a Gun with changes). The tests then
 * either load a scene that uses them or instantiate a template directly. Throughout, the text
 * addresses objects by id, while the C++ side looks them up by name.
 */
#include "FilesFixture.h"

using namespace rc;
using namespace rc::test;

namespace {

// A tank whose body carries a gun instance; the gun aims at its own muzzle.
struct Templates : FilesTest {
    // Gun sets speed 1 and Tank's override sets count 2 on the same component, so a turret ends up
    // with both. The override's "tank" is an id from Tank's own text, which lets a part deep
    // inside the tree point back at its root.
    Templates() {
        templ("Gun", R"({"root": {"id": "gun", "name": "Gun",
            "components": [{"type": "Everything", "fields": {"speed": 1, "target": {"ref": "muzzle"}}}],
            "children": [{"id": "muzzle", "name": "Muzzle"}]}})");
        templ("Tank", R"({"root": {"id": "tank", "name": "Tank", "components": [{"type": "Target"}],
            "children": [{"id": "body", "name": "Body", "children": [
              {"id": "turret", "template": "Gun", "name": "Turret",
               "overrides": {"gun": {"components": {"Everything": {"count": 2, "targetComp": {"ref": "tank"}}}}}}
            ]}]}})");
        // A variant: a template whose root is an instance of another.
        templ("FastGun",
              R"({"root": {"template": "Gun", "overrides": {"gun": {"components": {"Everything":
            {"speed": 9}}}}}})");
    }
};

} // namespace

TEST_F(Templates, OverridesReachIntoNestedInstancesAndReferencesStayInTheirInstance) {
    // Override keys are id paths through instances, not through the hierarchy: "turret/muzzle" is
    // the muzzle of the Gun instance called turret, and body is not mentioned although the turret
    // hangs below it. T2 has no overrides and serves as the control for T1.
    scene("S", R"({"objects": [
      {"id": "player", "name": "Player"},
      {"id": "t1", "template": "Tank", "name": "T1", "transform": {"position": [5, 0, 0]},
       "overrides": {
         "turret/muzzle": {"name": "Barrel", "active": false, "transform": {"position": [0, 0, 2]}},
         "turret": {"components": {"Everything": {"speed": 30, "objects": [{"ref": "player"}]}}},
         "body": {"tag": "Enemy"}
       }},
      {"id": "t2", "template": "Tank", "name": "T2"},
      {"id": "f", "template": "FastGun"},
      {"name": "Aim", "components": [{"type": "Everything", "fields": {
         "target": {"ref": "t1/turret/muzzle"}, "targetComp": {"ref": "t2"},
         "objects": [{"ref": "t1/body"}, {"ref": "t2/turret"}]}}]}
    ]})");
    load("S");

    GameObject* t1 = world.findPath("T1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->transform().localPosition(), (Vec3{5, 0, 0}));
    EXPECT_EQ(world.findPath("T1/Body")->tag(), "Enemy");
    EXPECT_EQ(world.findPath("T2/Body")->tag(), "Untagged") << "overrides change one instance only";

    // These paths go by name through every level of the tree, so Body appears here although the
    // override keys leave it out.
    auto& gun1 = component<Everything>("T1/Body/Turret");
    auto& gun2 = component<Everything>("T2/Body/Turret");
    // Found under its new name, and although the override made it inactive.
    GameObject* barrel = world.findPath("T1/Body/Turret/Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_FALSE(barrel->activeSelf());
    EXPECT_EQ(barrel->transform().localPosition(), (Vec3{0, 0, 2}));
    // The scene's override wins over the tank's, which wins over the gun's own value.
    EXPECT_FLOAT_EQ(gun1.speed, 30);
    // The scene's override names only speed and objects, so the count of 2 set by the tank
    // survives: overrides merge field by field instead of replacing the component.
    EXPECT_EQ(gun1.count, 2);
    EXPECT_FLOAT_EQ(gun2.speed, 1);
    EXPECT_EQ(gun2.count, 2);
    // References written in a template resolve inside that instance; those written in an
    // override resolve in the file that wrote it.
    EXPECT_EQ(gun1.target.get(), barrel);
    // The same "muzzle" reference as in T1 finds another object here, which also kept its name
    // since only T1 renames it.
    EXPECT_EQ(gun2.target.get(), world.findPath("T2/Body/Turret/Muzzle"));
    // The reference names an object, but the field wants a component, so it resolves to the Target
    // on that object.
    EXPECT_EQ(gun1.targetComp.get(), t1->getComponent<Target>());
    EXPECT_EQ(gun2.targetComp.get(), world.findPath("T2")->getComponent<Target>());
    ASSERT_EQ(gun1.objects.size(), 1u);
    // Written in the scene, so "player" is looked up among the scene's ids even though the field
    // belongs to a gun two levels inside T1.
    EXPECT_EQ(gun1.objects[0].get(), world.findPath("Player"));
    // The scene entry for FastGun gives no name, so the object keeps the name of the Gun at its
    // base.
    EXPECT_FLOAT_EQ(component<Everything>("Gun").speed, 9)
        << "a variant's overrides apply to its base";

    auto& aim = component<Everything>("Aim");
    EXPECT_EQ(aim.target.get(), barrel);
    EXPECT_EQ(aim.targetComp.get(), world.findPath("T2")->getComponent<Target>());
    ASSERT_EQ(aim.objects.size(), 2u);
    EXPECT_EQ(aim.objects[0].get(), world.findPath("T1/Body"));
    EXPECT_EQ(aim.objects[1].get(), world.findPath("T2/Body/Turret"));
}

TEST_F(Templates, EachInstantiationBuildsAFreshTree) {
    // Taken straight from the library; no scene is loaded in this test.
    TemplateRef tank = library.templateRef("Tank");
    ASSERT_TRUE(tank);
    GameObject* a = world.instantiate(tank, Vec3{1, 0, 0}, Quat::identity());
    GameObject* b = world.instantiate(tank, Vec3{2, 0, 0}, Quat::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Objects are staged while they are being built; what instantiate returns has to be out of
    // that state.
    EXPECT_FALSE(a->isStaged());
    // Transform paths start below the object itself, so the tank's own name is not part of them.
    auto* gunA = a->transform().find("Body/Turret")->gameObject().getComponent<Everything>();
    auto* gunB = b->transform().find("Body/Turret")->gameObject().getComponent<Everything>();
    // Both trees come from the same text, so a reference shared between copies would show up here
    // as one gun pointing at the other tank.
    EXPECT_EQ(gunA->targetComp.get(), a->getComponent<Target>());
    EXPECT_EQ(gunB->targetComp.get(), b->getComponent<Target>());
    EXPECT_EQ(gunA->target.get(), &a->transform().find("Body/Turret/Muzzle")->gameObject());
}

TEST_F(Templates, CodeFactoriesAndFileTemplatesMix) {
    // A template made in code stands beside file templates, e.g. set on a field by a test.
    TemplateRef coded =
        makeTemplate("Coded", [](World& w) -> GameObject* { return &w.stageObject("Coded"); });
    // Instantiated before any scene is loaded, so the factory alone has to be enough.
    GameObject* o = world.instantiate(coded);
    ASSERT_NE(o, nullptr);
    scene("S", R"({"objects": [{"name": "Spawner", "components": [{"type": "Everything"}]}]})");
    load("S");
    auto& spawner = component<Everything>("Spawner");
    // The scene text leaves spawn unset; the field is filled in code after the load and then used
    // like one read from a file.
    spawner.spawn = coded;
    EXPECT_NE(world.instantiate(spawner.spawn), nullptr);
}
