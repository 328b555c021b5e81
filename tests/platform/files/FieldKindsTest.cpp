/*
 * Follows field values from the scene text to the members of a component, for each kind of field
 * the test component has. The first test loads one scene that sets them together and then uses the
 * results, calling the bound handler and spawning the referenced template. The others cover
 * numbers outside their editor range, which are kept with a warning, and the several spellings of
 * layer masks, button arguments and null.
 */
#include "FilesFixture.h"

using namespace rc;
using namespace rc::test;

namespace {

// Adds nothing; it gives these tests a suite name of their own.
struct FieldKinds : FilesTest {};

} // namespace

TEST_F(FieldKinds, EveryKindReachesItsMember) {
    templ("Bullet", R"({"root": {"name": "Bullet"}})");
    // References go both ways here: "E" points to the earlier object "t" and, from its entries, to
    // itself. Enum values appear by name and by number in the same list, where 2 is the third
    // name, Random.
    scene("S", R"({"objects": [
      {"id": "t", "name": "TargetObj", "components": [{"type": "Target"}]},
      {"id": "e", "name": "E", "tag": "Player", "layer": "Player",
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Everything", "enabled": false, "fields": {
         "flag": true, "count": 7, "small": -5, "speed": 2.5, "label": "hi \u00e9",
         "offset": [1, 2.5, -3], "turn": [0, 90, 0], "mode": "Random",
         "target": {"ref": "t"}, "targetComp": {"ref": "t", "component": "Target"},
         "spawn": {"template": "Bullet"}, "clip": "boom", "sprite": "icon", "mask": ["Default", "Player"],
         "button": {"target": "t", "component": "Target", "handler": "Add", "arg": 3},
         "numbers": [1, 2, 3], "objects": [{"ref": "t"}, null], "modes": ["First", 2],
         "entries": [{"name": "A", "playerObject": {"ref": "e"}, "price": 100}, {"name": "B", "price": 5.0}]
       }}]},
      {"name": "Off", "active": false, "layer": 3}
    ]})");
    load("S");

    GameObject* e = world.find("E");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag(), "Player");
    // The name "Player" resolves to layer 8, which the mask check below relies on as well.
    EXPECT_EQ(e->layer(), 8);
    EXPECT_EQ(e->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(e->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(e->transform().localScale(), (Vec3{2, 2, 2}));
    GameObject* off = world.findPath("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(off->layer(), 3);

    auto& c = component<Everything>("E");
    GameObject* t = world.find("TargetObj");
    EXPECT_FALSE(c.enabled());
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.count, 7);
    EXPECT_EQ(c.small, -5);
    EXPECT_FLOAT_EQ(c.speed, 2.5f);
    EXPECT_EQ(c.label, "hi \xc3\xa9");
    EXPECT_EQ(c.offset, (Vec3{1, 2.5f, -3}));
    EXPECT_NEAR(c.turn.eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(c.mode, Mode::Random);
    EXPECT_EQ(c.target.get(), t);
    EXPECT_EQ(c.targetComp.get(), t->getComponent<Target>());
    ASSERT_TRUE(c.spawn);
    EXPECT_EQ(c.spawn, library.templateRef("Bullet")) << "one reference per template";
    EXPECT_EQ(c.clip.name, "boom");
    EXPECT_EQ(c.sprite.name, "icon");
    // Default is layer 0 and Player layer 8, so the mask is 1 + 256 = 257.
    EXPECT_EQ(c.mask.bits, (1u << 0) | (1u << 8));
    EXPECT_EQ(c.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(c.objects.size(), 2u);
    EXPECT_EQ(c.objects[0].get(), t);
    // A null in a list keeps its place as an empty reference and is not dropped, so the size above
    // is 2.
    EXPECT_TRUE(c.objects[1].empty());
    EXPECT_EQ(c.modes, (std::vector<Mode>{Mode::First, Mode::Random}));
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[0].name, "A");
    EXPECT_EQ(c.entries[0].playerObject.get(), e);
    EXPECT_EQ(c.entries[0].price, 100);
    EXPECT_EQ(c.entries[1].price, 5);

    EXPECT_EQ(c.button.target.get(), t);
    // Calls the handler with what was read from the file, so "Add" with the argument 3 has to end
    // up as added == 3.
    ASSERT_TRUE(
        world.registry().invoke(*t->getComponent<Target>(), c.button.handler, c.button.argument));
    EXPECT_EQ(t->getComponent<Target>()->added, 3);

    GameObject* bullet = world.instantiate(c.spawn);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->name(), "Bullet");
}

TEST_F(FieldKinds, ANumberOutsideItsEditorRangeIsKeptAndWarnedAboutOnce) {
    struct Case {
        const char* fields;
        const char* warning; // or "" for none
    };
    // The first case sits exactly on the limits, 10 and 0, and must stay silent: both ends belong
    // to the range. In the last one only the second entry is too high, so the path has to say
    // entries[1].
    const Case cases[] = {
        {R"("count": 10, "speed": 0)", ""},
        {R"("count": 11)",
         "scenes/S.json: objects[0].components[0].fields.count: 11 is outside the range 0 to 10 that the editor allows"},
        {R"("speed": -0.5)",
         "scenes/S.json: objects[0].components[0].fields.speed: -0.5 is outside the range 0 to 5 that the editor allows"},
        {R"("entries": [{"price": 5}, {"price": 2500}])",
         "scenes/S.json: objects[0].components[0].fields.entries[1].price: 2500 is outside the range 0 to 1000 that the "
         "editor allows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new world for each case starts with an empty log, so a warning from one case cannot be
        // counted in the next.
        World w;
        w.log().setEcho(false);
        registerTestTypes(w.registry());
        // Declared after the world it works on, so it is destroyed before it.
        AssetLibrary lib{w};
        lib.addSceneText("S", std::string(R"({"objects": [{"name": "E", "components": [{"type": "Everything", "fields": {)") +
                                  c.fields + "}}]}]}",
                         "scenes/S.json");
        lib.install();
        ASSERT_TRUE(w.loadSceneNow("S"));
        ASSERT_TRUE(w.loadSceneNow("S")) << "compiled once: warned once";
        std::vector<std::string> warnings;
        for (const LogLine& line : w.log().lines()) {
            // Lines of other levels are passed over, since a load may log more than warnings.
            if (line.level == LogLevel::Warning) {
                warnings.push_back(line.text);
            }
        }
        // Comparing whole lists checks the text and the number at once: a second warning from the
        // second load would fail here.
        EXPECT_EQ(warnings, std::string(c.warning).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.warning});
    }
    // The value is kept as the file has it.
    scene("S", R"({"objects": [{"name": "E", "components": [{"type": "Everything", "fields": {"count": 12}}]}]})");
    load("S");
    // 12 is above the limit of 10 and is not clamped to it.
    EXPECT_EQ(component<Everything>("E").count, 12);
}

TEST_F(FieldKinds, LayerMasksButtonArgumentsAndEmptyValues) {
    struct Case {
        const char* fields;
        LayerMask mask;
        HandlerArg arg;
    };
    // A plain number is the mask itself, so 5 means layers 0 and 2, while a number inside a list
    // is a layer: [0, "Player", 3] gives 1 + 256 + 8 = 265. The button argument keeps the kind it
    // has in the file, float or text, and is monostate when left out or when the whole button is
    // null. 4294967295 sets all 32 bits.
    const std::vector<Case> cases = {
        {R"("mask": 5, "button": {"target": "t", "component": "Target", "handler": "Scale", "arg": 1.5})",
         {5},
         1.5f},
        {R"("mask": "Player", "button": {"target": "t", "component": "Target", "handler": "Say", "arg": "go"})",
         {1u << 8},
         std::string("go")},
        {R"("mask": [0, "Player", 3], "button": {"component": "Target", "handler": "Hit"})",
         {(1u << 0) | (1u << 8) | (1u << 3)},
         std::monostate{}},
        {R"("mask": 4294967295, "target": null, "targetComp": null, "spawn": null, "button": null, "clip": null)",
         {0xFFFFFFFFu},
         std::monostate{}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "S" + std::to_string(i);
        scene(name, std::string(R"({"objects": [{"id": "t", "components": [{"type": "Target"}]},
            {"name": "E", "components": [{"type": "Everything", "fields": {)") +
                        cases[i].fields + "}}]}]}");
        std::vector<GameObject*> roots;
        std::string error;
        ASSERT_TRUE(library.stageScene(name, roots, error)) << error;
        // Roots come in the order of the file, so E is at 1. The scene is only staged, never made
        // the active one, so the test goes through the roots.
        auto* c = roots[1]->getComponent<Everything>();
        EXPECT_EQ(c->mask, cases[i].mask) << cases[i].fields;
        EXPECT_EQ(c->button.argument, cases[i].arg) << cases[i].fields;
        // Holds for fields that are left out, as in the first three cases, as well as for an
        // explicit null in the last.
        EXPECT_TRUE(c->target.empty());
        EXPECT_TRUE(c->clip.empty());
        // The cases share the fixture's world, so each one discards both of its roots.
        for (GameObject* r : roots)
            world.discard(*r);
    }
}
