/*
 * Feeds the library broken scenes and templates and checks that the error names the file, the
 * place inside it and what was wrong. Texts are registered from memory and then staged, and
 * staging is where the faults come out. After a refusal the world's object count must be what it
 * was before, so that no partly staged scene remains. The later tests mark the border of what is
 * refused: nesting limits, object limits, and a template that refers to itself without containing
 * itself.
 */
#include "FilesFixture.h"

using namespace rc;
using namespace rc::test;

namespace {

struct FileErrors : FilesTest {
    // The override cases rely on the ids "gun" and "muzzle". A and B place each other and so form
    // the cycle A -> B -> A, and BadInside is sound JSON with a text where a number belongs.
    FileErrors() {
        templ("Gun",
              R"({"root": {"id": "gun", "name": "Gun", "components": [{"type": "Everything"}],
                         "children": [{"id": "muzzle", "name": "Muzzle"}]}})");
        templ("A", R"({"root": {"children": [{"template": "B"}]}})");
        templ("B", R"({"root": {"children": [{"template": "A"}]}})");
        templ("BadInside",
              R"({"root": {"components": [{"type": "Everything", "fields": {"count": "x"}}]}})");
    }
};

// A scene with one object carrying an Everything component with these fields.
std::string withFields(const std::string& fields) {
    // The fields under test sit on the second object, which is why the expected paths start with
    // objects[1].components[0]. Object "a" has no components and is no template instance, so a
    // reference can find it and still fail on what it asks of it.
    return R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B", "components": [{"type": "Everything",
             "fields": {)" +
           fields + "}}]}]}";
}

} // namespace

TEST_F(FileErrors, EachBadInputNamesFileWhereAndWhat) {
    // The message is only a part of the expected error, so a case can leave out the file name or
    // the end of a long text.
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string f = "objects[1].components[0].fields.";
    // Columns count from 1 and point at the place of the fault: the first text has 13 characters
    // and ends too early, hence 1:14, and the byte \xff is the 24th. The bytes \xed\xa0\x80 would
    // encode a surrogate, which UTF-8 forbids. The large numbers probe separate limits: 1e400 does
    // not fit a double and fails in the parser, 1e39 fits a double but not a float, whose largest
    // value is about 3.4e38, and 3000000000 is whole but above the int limit of 2147483647.
    const std::vector<Case> cases = {
        // not JSON, and JSON the loader refuses
        {R"({"objects": [})", "scenes/bad.json:1:14: not valid JSON: syntax error"},
        {"", "scenes/bad.json:1:1: not valid JSON"},
        {R"({"objects": []} x)", "scenes/bad.json:1:17: not valid JSON"},
        {"{\"objects\": [{\"name\": \"\xff\"}]}", "scenes/bad.json:1:24: invalid UTF-8"},
        {"{\"objects\": [{\"name\": \"\xed\xa0\x80\"}]}", "scenes/bad.json:1:24: invalid UTF-8"},
        {R"({"objects": [{"name": "a", "name": "b"}]})",
         "scenes/bad.json: objects[0].name: duplicate key \"name\""},
        {R"({"objects": [], "x": 1e400})", "scenes/bad.json:1:26: not valid JSON: number overflow"},
        {R"([])",
         "scenes/bad.json: top level: expected an object with \"objects\", found an array"},
        // the object entries
        {R"({"objects": [{"colour": 1}]})",
         "scenes/bad.json: objects[0].colour: unknown key \"colour\""},
        {R"({"objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})",
         "scenes/bad.json: objects[1].children[0].id: duplicate id \"a\" (first used at "
         "objects[0])"},
        {R"({"objects": [{"id": "x/y"}]})",
         "scenes/bad.json: objects[0].id: an id is a non-empty text"},
        {R"({"objects": [{"layer": "Nowhere"}]})",
         "scenes/bad.json: objects[0].layer: unknown layer name \"Nowhere\""},
        {R"({"objects": [{"layer": 32}]})",
         "objects[0].layer: expected a layer name or a layer number from 0 to 31"},
        {R"({"objects": [{"transform": {"position": [1, 2]}}]})",
         "objects[0].transform.position: expected a 3-vector [x, y, z], found an array"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "scenes/bad.json: objects[0].components[0].type: unknown component type \"Nope\""},
        // field values
        {withFields(R"("speeed": 1)"),
         "scenes/bad.json: " + f + "speeed: unknown field \"speeed\" of Everything"},
        {withFields(R"("speed": "fast")"), f + "speed: expected a number, found the text \"fast\""},
        {withFields(R"("flag": 1)"), f + "flag: expected a boolean, found an integer"},
        {withFields(R"("count": 1.5)"),
         f + "count: expected an integer, found a number that is not a whole"},
        {withFields(R"("count": 1e300)"),
         f + "count: expected an integer, found a number that is not a whole"},
        {withFields(R"("count": 18446744073709551615)"), f + "count: expected an integer"},
        {withFields(R"("count": 3000000000)"),
         f + "count: expected an integer from -2147483648 to 2147483647"},
        {withFields(R"("small": 300)"),
         f + "small: expected an integer from -128 to 127, found 300"},
        {withFields(R"("speed": 1e300)"), f + "speed: expected a number within the float range"},
        {withFields(R"("offset": [0, 1e39, 0])"),
         f + "offset[1]: expected a number within the float range"},
        {withFields(R"("mode": "Sideways")"),
         f + "mode: expected one of \"First\", \"Nearest\", \"Random\", found \"Sideways\""},
        {withFields(R"("mode": 3)"), f + "mode: expected an enum number from 0 to 2, found 3"},
        {withFields(R"("target": "a")"),
         f + "target: expected an object reference {\"ref\": \"id\"} or null"},
        {withFields(R"("target": {"ref": "ghost"})"),
         f + "target.ref: no object with id \"ghost\" in this file"},
        {withFields(R"("target": {"ref": "a/muzzle"})"),
         f + "target.ref: the object \"a\" is not a template instance"},
        {withFields(R"("targetComp": {"ref": "a", "component": "Target"})"),
         f + "targetComp.component: the object \"A\" has no Target component"},
        {withFields(R"("targetComp": {"ref": "a"})"),
         f + "targetComp: the object \"A\" has no component of the referenced type"},
        {withFields(R"("spawn": {"template": "Missing"})"),
         f + "spawn.template: unknown template \"Missing\""},
        {withFields(R"("spawn": "Gun")"), f + "spawn: expected a template reference"},
        {withFields(R"("button": {"target": "b", "component": "Target", "handler": "Hit"})"),
         f + "button.target: the object \"B\" has no Target component"},
        {withFields(R"("button": {"component": "Target", "handler": "Fly"})"),
         f + "button.handler: Target has no handler \"Fly\""},
        {withFields(R"("button": {"component": "Target", "handler": "Hit", "arg": 1e39})"),
         f + "button.arg: expected a number argument within the float range"},
        {withFields(R"("mask": ["Nowhere"])"), f + "mask[0]: unknown layer name \"Nowhere\""},
        {withFields(R"("numbers": [1, "two"])"),
         f + "numbers[1]: expected an integer, found the text \"two\""},
        {withFields(R"("entries": [{"name": "A", "cost": 1}])"),
         f + "entries[0].cost: unknown field \"cost\", expected one of \"name\", \"playerObject\", "
             "\"price\""},
        {withFields(R"("entries": [{"playerObject": {"ref": "nobody"}}])"),
         f + "entries[0].playerObject.ref: no object with id \"nobody\" in this file"},
        // templates and instances
        {R"({"objects": [{"template": "Missing"}]})",
         "scenes/bad.json: objects[0].template: unknown template \"Missing\""},
        {R"({"objects": [{"template": "A"}]})", "template cycle: A -> B -> A"},
        {R"({"objects": [{"template": "BadInside"}]})",
         "scenes/bad.json: objects[0].template: templates/BadInside.json: "
         "root.components[0].fields.count: expected an "
         "integer"},
        {R"({"objects": [{"template": "Gun", "components": []}]})",
         "objects[0].components: unknown key \"components\""},
        {R"({"objects": [{"template": "Gun", "overrides": {"barrel": {}}}]})",
         "objects[0].overrides.barrel: no object with id \"barrel\" in templates/Gun.json"},
        {R"({"objects": [{"template": "Gun", "overrides": {"muzzle": {"components": {"Everything": {}}}}}]})",
         "objects[0].overrides.muzzle.components.Everything: the object \"Muzzle\" has no "
         "Everything component"},
        {R"({"objects": [{"template": "Gun", "overrides": {"gun": {"components": {"Everything": {"speed": true}}}}}]})",
         "objects[0].overrides.gun.components.Everything.speed: expected a number, found a "
         "boolean"},
        {R"({"objects": [{"template": "Gun", "overrides": {"gun": {"components": {"Everything": {"small": 999}}}}}]})",
         "scenes/bad.json: objects[0].overrides.gun.components.Everything.small: expected an "
         "integer from -128"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Every case gets a scene name of its own, so no text replaces or reuses an earlier one.
        // The path passed below is the same for all, since it only serves as the file name shown
        // in messages.
        const std::string name = "bad" + std::to_string(i);
        library.addSceneText(name, cases[i].text, "scenes/bad.json");
        // Counted anew for each case, so one that leaves objects behind does not make the
        // following cases fail too.
        const std::size_t before = world.objectCount();
        std::string error = stageError(name);
        EXPECT_NE(error.find(cases[i].message), std::string::npos)
            << "case " << i << ": " << cases[i].text << "\n  gave: " << error
            << "\n  want: " << cases[i].message;
        // rfind() with position 0 can match only at the very start. So the scene file comes first
        // even when the fault lies in a template, as with BadInside, whose own path follows after
        // the place that uses it.
        EXPECT_EQ(error.rfind("scenes/bad.json", 0), 0u) << "case " << i << ": " << error;
        EXPECT_EQ(world.objectCount(), before) << "case " << i << " left staged objects behind";
    }
}

TEST_F(FileErrors, DeepNestingIsRefusedWithoutRecursion) {
    // Arrays and objects are both tried, as each opens a level of its own.
    for (const char* open : {"[", "{\"a\":"}) {
        std::string text = "{\"objects\": ";
        // The brackets are never closed, so a reader that went on to the end would report a syntax
        // error there. Getting the message about 256 levels instead shows that the depth check
        // stops it long before, where a recursive reader could run out of stack.
        for (int i = 0; i < 100000; ++i)
            text += open;
        library.addSceneText(std::string("deep") + open, text, "scenes/deep.json");
        std::string error = stageError(std::string("deep") + open);
        EXPECT_NE(error.find("scenes/deep.json: "), std::string::npos) << error;
        EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
    }
}

// Templates that place templates: a chain too deep, and a tree that doubles at each level,
// are refused when compiled, before a single object is made.
TEST_F(FileErrors, TemplatesNestAndMultiplyOnlySoFar) {
    struct Case {
        const char* name;
        int levels;    // T0 places T1, ..., T<levels-1> places the leaf
        int copies;    // instances of the next level in each template
        const char* message; // empty: it loads
    };
    // With 31 levels, T0 to T30 and the leaf T31 make 32 templates, the deepest chain allowed; one
    // more level makes 33. In the last case each of 20 levels places the next one twice, so the
    // leaves alone number 2^20 = 1048576, above the limit of 1000000, although only 21 templates
    // exist.
    const Case cases[] = {
        {"32 templates inside each other", 31, 1, ""},
        {"33 templates inside each other", 32, 1, "templates nest 33 deep here, more than 32"},
        {"twice at each of 20 levels", 20, 2, "stages more than 1000000 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one library, so the prefix keeps their templates apart, for example
        // "L31x1_0" and "L20x2_0".
        const std::string prefix = std::string("L") + std::to_string(c.levels) + "x" +
                                   std::to_string(c.copies) + "_";
        templ(prefix + std::to_string(c.levels), R"({"root": {"name": "Leaf"}})");
        // Works from the template just above the leaf up to level 0. With two copies, L20x2_19
        // gets two children that both name L20x2_20.
        for (int level = c.levels - 1; level >= 0; --level) {
            std::string children;
            for (int k = 0; k < c.copies; ++k) {
                children += std::string(k ? ", " : "") + R"({"template": ")" + prefix +
                            std::to_string(level + 1) + R"("})";
            }
            templ(prefix + std::to_string(level), R"({"root": {"children": [)" + children + "]}}");
        }
        const std::string sceneName = prefix + "scene";
        // The 0 that opens the last raw text belongs to the template name: the scene places level
        // 0, and through it the whole chain.
        scene(sceneName, R"({"objects": [{"template": ")" + prefix + R"(0"}]})");
        // An empty message marks the case that must load. Its scene has a single entry, so there
        // is a single root to discard before the next case.
        if (*c.message == '\0') {
            std::vector<GameObject*> roots;
            std::string error;
            ASSERT_TRUE(library.stageScene(sceneName, roots, error)) << error;
            world.discard(*roots.front());
            continue;
        }
        const std::size_t before = world.objectCount();
        const std::string error = stageError(sceneName);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Since the limits are checked before objects are made, the count must not have moved even
        // for the tree of over a million.
        EXPECT_EQ(world.objectCount(), before);
    }
}

TEST_F(FileErrors, ATemplateMayNameItselfInAField) {
    // Not a cycle: a bullet that spawns bullets only refers to its template, it does not contain
    // it.
    templ("Bullet", R"({"root": {"name": "Bullet", "components": [{"type": "Everything",
                        "fields": {"spawn": {"template": "Bullet"}}}]}})");
    std::string error;
    GameObject* b = library.stageTemplate("Bullet", error);
    ASSERT_NE(b, nullptr) << error;
    // The field holds the same reference that the library gives out for the name, so staging one
    // Bullet does not have to stage another.
    EXPECT_EQ(b->getComponent<Everything>()->spawn, library.templateRef("Bullet"));
    // A staged object is not handed to a scene here, so the test has to discard it itself.
    world.discard(*b);
}

TEST_F(FileErrors, ABrokenTemplateLogsAndInstantiatesNothing) {
    TemplateRef bad = library.templateRef("BadInside");
    // The reference exists although the template is broken: its content is judged only when it is
    // instantiated, and the failure then is a null result and a log line.
    ASSERT_TRUE(bad);
    const std::size_t before = world.objectCount();
    EXPECT_EQ(world.instantiate(bad), nullptr);
    EXPECT_EQ(world.objectCount(), before);
    // Has to be fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(world.log().lines().empty());
    EXPECT_NE(world.log().lines().front().text.find(
                  "templates/BadInside.json: root.components[0].fields.count"),
              std::string::npos)
        << world.log().lines().front().text;
    // An unknown name differs from a broken template: it gives no reference at all.
    EXPECT_EQ(library.templateRef("Nope"), nullptr);
}
