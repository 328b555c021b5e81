// The game's content as a whole: every scene and template compiles and stages against the
// registry the game runs with, every reference a component needs is set, and the per-robot and
// per-level tables agree with the showroom and the level-selection screen.

#include "FreshGame.h"

#include "app/Engine.h"
#include "game/menus/SplashScreen.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/files/AssetLibrary.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualButton.h"
#ifdef RC_HAVE_WINDOW
#include "render/SpriteAtlas.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

fs::path assetsRoot() {
    const char* src = std::getenv("RC_SOURCE_DIR");
    return fs::path(src && *src ? src : ".") / "assets";
}

// The engine's registry plus the content's own components and the shapes, for an engine that
// does not register them itself.
void registerAll(rc::Registry& registry) {
    rc::registerEngineComponents(registry);
    if (!registry.find("SplashScreen")) {
        registerContentComponents(registry);
    }
    if (!registry.find("MeshRenderer")) {
        rc::registerRenderComponents(registry);
    }
}

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// References that are filled at run time or are optional by design.
const std::set<std::string> kOptional = {
    "*.SelectedTarget",                // a missile's target is acquired in flight
    "EnemyAI.waypointArea",            // soldiers without an area stand guard
    "MeleeManager.rightWeapon",        // fists until a weapon is picked up
    "BikeCamera.target",               // set by the form controller on each change
    "FlightCamera.target",             // likewise
    "FollowCamera.target",             // found by its followTag (the robot in play)
    "TankEnemy.pathPoints",            // found by the "PathPoint" tag at start
    "GameControllerBase.playerPrefab", // the game places its robots itself
    "GameControllerBase.spawnPoint",
    "GameControllerBase.hud",
    "MissileSpawner.launchExplotion",
    "destroy_enemy.deadParticles",
    "SurvivalPeople.escapePoint", // the placing scene points a survivor at a point of its streets
    // A gun that only aims (a police officer's, whose shot its officer fires) has no shells.
    "TurretAim.shell",
    "TurretAim.muzzle",
    "TurretAim.flash",
    "TrafficSpawner.laneObjects", // the lanes are given as points
    // Muzzles, aim objects and launch points of the form in play, found by tag at run time.
    "shoot_handling.shoot_1",
    "shoot_handling.shoot_2",
    "RobotShoot_Handling.shoot_1",
    "RobotShoot_Handling.shoot_2",
    "Robot_Fire_Objcet.tank_location",
    "Tank_Move_Ball.tank_location",
    "Power_Handler.Location_FB_Particle",
    "Bus_PowerHandler.Location_FB_Particle",
    "move_FireBall.paticle_location",
};

bool isReferenceKind(rc::FieldKind k) {
    return k == rc::FieldKind::Object || k == rc::FieldKind::Component ||
           k == rc::FieldKind::Template;
}

bool holdsReference(const rc::FieldDescriptor& d) {
    if (isReferenceKind(d.kind))
        return true;
    if (d.kind == rc::FieldKind::Array)
        return d.element && holdsReference(*d.element);
    if (d.kind == rc::FieldKind::Record) {
        for (const auto& f : d.recordFields) {
            if (holdsReference(f))
                return true;
        }
    }
    return false;
}

// Appends "where: what" for every unset reference in value, which has description d.
void checkValue(const rc::FieldDescriptor& d, const json* value, const std::string& where,
                std::vector<std::string>& out) {
    if (!value || value->is_null()) {
        out.push_back(where + " is not set");
        return;
    }
    if (d.kind == rc::FieldKind::Array && value->is_array()) {
        if (value->empty())
            out.push_back(where + " is empty");
        for (std::size_t i = 0; i < value->size(); ++i) {
            checkValue(*d.element, &(*value)[i], where + "[" + std::to_string(i) + "]", out);
        }
    } else if (d.kind == rc::FieldKind::Record && value->is_object()) {
        for (const auto& f : d.recordFields) {
            if (holdsReference(f)) {
                auto it = value->find(f.name);
                checkValue(f, it == value->end() ? nullptr : &*it, where + "." + f.name, out);
            }
        }
    }
}

void checkObject(const rc::Registry& registry, const json& o, const std::string& where,
                 std::vector<std::string>& out) {
    if (auto comps = o.find("components"); comps != o.end()) {
        for (const json& c : *comps) {
            const std::string typeName = c.at("type");
            const rc::ComponentType* type = registry.find(typeName);
            if (!type)
                continue; // validateAll reports it
            const json empty = json::object();
            const json& fields = c.contains("fields") ? c["fields"] : empty;
            for (const auto& f : type->fields) {
                if (!holdsReference(f) || kOptional.count(typeName + "." + f.name) ||
                    kOptional.count("*." + f.name)) {
                    continue;
                }
                auto it = fields.find(f.name);
                checkValue(f, it == fields.end() ? nullptr : &*it,
                           where + " (" + o.value("name", o.value("id", std::string("?"))) + ") " +
                               typeName + "." + f.name,
                           out);
            }
        }
    }
    if (auto kids = o.find("children"); kids != o.end()) {
        for (std::size_t i = 0; i < kids->size(); ++i) {
            checkObject(registry, (*kids)[i], where + ".children[" + std::to_string(i) + "]", out);
        }
    }
}

class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll(world.registry());
        std::string error;
        ASSERT_TRUE(library.open(assetsRoot(), error)) << error;
    }

    std::vector<fs::path> files(const char* sub) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(assetsRoot() / sub)) {
            if (e.path().extension() == ".json" && e.path().filename() != "build.json") {
                out.push_back(e.path());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // An array member of an object entry, by reference (empty when absent).
    static const json& member(const json& o, const char* key) {
        static const json none = json::array();
        auto it = o.find(key);
        return it == o.end() ? none : *it;
    }

    // The first component entry of a type anywhere in a scene file.
    static const json* findComponent(const json& objects, const std::string& type) {
        std::function<const json*(const json&)> walk = [&](const json& o) -> const json* {
            for (const json& c : member(o, "components")) {
                if (c.at("type") == type)
                    return &c;
            }
            for (const json& k : member(o, "children")) {
                if (const json* f = walk(k))
                    return f;
            }
            return nullptr;
        };
        for (const json& o : objects) {
            if (const json* f = walk(o))
                return f;
        }
        return nullptr;
    }

    rc::World world{1};
    rc::AssetLibrary library{world};
};

TEST_F(Assets, EverySceneAndTemplateCompilesAndStages) {
    for (const std::string& message : library.validateAll()) {
        ADD_FAILURE() << message;
    }
    // The loader's warnings: a number outside the range the editor allows for its field.
    for (const rc::LogLine& line : world.log().lines()) {
        if (line.level == rc::LogLevel::Warning) {
            ADD_FAILURE() << line.text;
        }
    }
    for (const std::string& name : library.sceneNames()) {
        std::vector<rc::GameObject*> roots;
        std::string error;
        EXPECT_TRUE(library.stageScene(name, roots, error)) << name << ": " << error;
        EXPECT_FALSE(roots.empty()) << name;
        for (rc::GameObject* r : roots)
            world.discard(*r);
    }
    for (const std::string& name : library.templateNames()) {
        std::string error;
        rc::GameObject* root = library.stageTemplate(name, error);
        EXPECT_NE(root, nullptr) << name << ": " << error;
        if (root)
            world.discard(*root);
    }
}

TEST_F(Assets, EveryReferenceAComponentNeedsIsSet) {
    std::vector<std::string> unset;
    for (const char* sub : {"scenes", "templates"}) {
        for (const fs::path& p : files(sub)) {
            const json doc = readJson(p);
            const std::string file = std::string(sub) + "/" + p.filename().string();
            if (doc.contains("root")) {
                checkObject(world.registry(), doc["root"], file + ": root", unset);
            } else {
                for (std::size_t i = 0; i < doc["objects"].size(); ++i) {
                    checkObject(world.registry(), doc["objects"][i],
                                file + ": objects[" + std::to_string(i) + "]", unset);
                }
            }
        }
    }
    for (const std::string& u : unset)
        ADD_FAILURE() << u;
}

#ifdef RC_HAVE_WINDOW
// The sprite names in a field's value (arrays and records walked), with where they are.
void collectSprites(const rc::FieldDescriptor& d, const json& value, const std::string& where,
                    std::map<std::string, std::string>& out) {
    if (d.kind == rc::FieldKind::Sprite && value.is_string() && !value.get<std::string>().empty()) {
        out.emplace(value.get<std::string>(), where);
    } else if (d.kind == rc::FieldKind::Array && value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            collectSprites(*d.element, value[i], where + "[" + std::to_string(i) + "]", out);
    } else if (d.kind == rc::FieldKind::Record && value.is_object()) {
        for (const auto& f : d.recordFields) {
            if (auto it = value.find(f.name); it != value.end())
                collectSprites(f, *it, where + "." + f.name, out);
        }
    }
}

void collectSprites(const rc::Registry& registry, const std::string& type, const json& fields,
                    const std::string& where, std::map<std::string, std::string>& out) {
    const rc::ComponentType* t = registry.find(type);
    if (!t)
        return; // validateAll reports it
    for (const auto& f : t->fields) {
        if (auto it = fields.find(f.name); it != fields.end())
            collectSprites(f, *it, where + " " + type + "." + f.name, out);
    }
}

// Every object of a file, its children and the component changes of its overrides.
void collectSprites(const rc::Registry& registry, const json& o, const std::string& where,
                    std::map<std::string, std::string>& out) {
    const std::string here = where + "/" + o.value("id", std::string("?"));
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
        for (const json& c : *comps)
            collectSprites(registry, c.at("type"), c.value("fields", json::object()), here, out);
    }
    if (auto overrides = o.find("overrides"); overrides != o.end()) {
        for (const auto& [path, change] : overrides->items()) {
            const json comps = change.value("components", json::object());
            for (const auto& [type, fields] : comps.items())
                collectSprites(registry, type, fields, here + " overrides " + path, out);
        }
    }
    if (auto kids = o.find("children"); kids != o.end()) {
        for (const json& k : *kids)
            collectSprites(registry, k, here, out);
    }
}

// Every sprite a scene or template names (images, the HUD's faces, the showroom's sound
// icons, the minimap's markers, overrides included) has an image the window finds, in the
// folders and by the rule it uses.
TEST_F(Assets, EverySpriteTheContentNamesHasAnImage) {
    std::map<std::string, std::string> names;
    for (const char* sub : {"scenes", "templates"}) {
        for (const fs::path& p : files(sub)) {
            const json doc = readJson(p);
            const std::string file = std::string(sub) + "/" + p.filename().string();
            if (doc.contains("root"))
                collectSprites(world.registry(), doc["root"], file, names);
            for (const json& o : doc.value("objects", json::array()))
                collectSprites(world.registry(), o, file, names);
        }
    }
    EXPECT_GT(names.size(), 50u) << "the walk found hardly any sprite names";
    const rc::SpriteFiles sprites(assetsRoot() / "sprites");
    for (const std::string& problem : sprites.problems())
        ADD_FAILURE() << problem;
    for (const auto& [name, where] : names) {
        EXPECT_TRUE(sprites.file(name))
            << where << " names the sprite \"" << name
            << "\", which has no image: add it to tools/sprites/catalog.py and run "
               "tools/sprites/make_sprites.py";
    }
}
#endif

// Every per-robot array has one entry per showroom robot, and every per-level table one entry
// per level icon: a short array would index past its end for the last robot or level.
TEST_F(Assets, PerRobotAndPerLevelTablesMatch) {
    const json showroom = readJson(assetsRoot() / "scenes" / "InappScene.json")["objects"];
    const json main = readJson(assetsRoot() / "scenes" / "MainScene.json")["objects"];
    const json menu = readJson(assetsRoot() / "scenes" / "MainMenu.json")["objects"];
    const json cut = readJson(assetsRoot() / "scenes" / "TutorialScene.json")["objects"];
    const json levels = readJson(assetsRoot() / "scenes" / "LevelSelection.json")["objects"];

    const json* shop = findComponent(showroom, "inappurchase");
    ASSERT_NE(shop, nullptr);
    const std::size_t robots = (*shop)["fields"]["_Player"].size();
    EXPECT_EQ(robots, 4u);
    EXPECT_EQ((*shop)["fields"]["_Player"][0]["price"], 0) << "the first robot is free";
    int lastPrice = -1;
    for (const json& e : (*shop)["fields"]["_Player"]) {
        EXPECT_GT(e["price"].get<int>(), lastPrice) << "prices rise in showroom order";
        lastPrice = e["price"];
    }

    struct Row {
        const json* scene;
        const char* type;
        const char* field;
        std::size_t expected;
    };
    const json* icons = findComponent(levels, "LevelManager");
    ASSERT_NE(icons, nullptr);
    const std::size_t levelCount = (*icons)["fields"]["MadIcons"].size();
    EXPECT_EQ(levelCount, 10u);
    const Row rows[] = {
        {&main, "vGameController", "GamePlayers", robots},
        {&main, "vGameController", "roboIcon_sprt", robots},
        {&main, "vGameController", "Levels", levelCount},
        {&main, "Transformation", "RobotList", robots},
        {&main, "Transformation", "BikeList", robots},
        {&main, "Transformation", "UFOList", robots},
        {&main, "Transformation", "MiniMapUnTagList", robots},
        {&main, "MissonStatements", "missionStatements", levelCount},
        {&menu, "MianMenuRobotController", "_player", robots},
        {&cut, "CutSceneTutorial", "players", robots},
        {&cut, "CutSceneTutorial", "_tutorial", 4},
    };
    for (const Row& r : rows) {
        const json* c = findComponent(*r.scene, r.type);
        ASSERT_NE(c, nullptr) << r.type;
        EXPECT_EQ((*c)["fields"][r.field].size(), r.expected) << r.type << "." << r.field;
    }
}

// A traffic car's wrecking trigger hides the car it belongs to, its parent: on the car itself
// it would hide nothing, and every further hit would pay again. A police car's trigger has
// the police tag, which decides the fine.
TEST_F(Assets, TrafficCarsAreWreckedByATriggerOnAChild) {
    int cars = 0;
    for (const auto& entry : fs::directory_iterator(assetsRoot() / "templates")) {
        const json root = readJson(entry.path())["root"];
        if (!findComponent(json::array({root}), "TrafficCar"))
            continue;
        ++cars;
        const std::string name = entry.path().stem().string();
        for (const json& c : member(root, "components"))
            EXPECT_NE(c.at("type"), "DestroyTraficCars") << name << ": on the car itself";
        int triggers = 0;
        for (const json& child : member(root, "children")) {
            if (findComponent(json::array({child}), "DestroyTraficCars")) {
                ++triggers;
                EXPECT_EQ(child.value("tag", "Untagged"), root.value("tag", "Untagged")) << name;
            }
        }
        EXPECT_EQ(triggers, 1) << name;
    }
    EXPECT_EQ(cars, 3);
}

// What the content wires into a component, checked on the JSON: the objects its fields name,
// the tags it looks up, the animation states it plays and the colliders it listens on.
class Wiring : public Assets {
protected:
    using Index = std::map<std::string, const json*>;

    static json scene(const char* name) {
        return readJson(assetsRoot() / "scenes" / (std::string(name) + ".json"))["objects"];
    }
    static json templateRoot(const std::string& name) {
        return readJson(assetsRoot() / "templates" / (name + ".json"))["root"];
    }

    // Every object of a scene (instances as written, not expanded), by id.
    static Index index(const json& objects) {
        Index out;
        std::function<void(const json&)> walk = [&](const json& o) {
            out[o.at("id").get<std::string>()] = &o;
            for (const json& k : member(o, "children"))
                walk(k);
        };
        for (const json& o : objects)
            walk(o);
        return out;
    }

    // Every (object, component) pair of a type in a scene.
    static std::vector<std::pair<const json*, const json*>> all(const json& objects,
                                                                const std::string& type) {
        std::vector<std::pair<const json*, const json*>> out;
        std::function<void(const json&)> walk = [&](const json& o) {
            for (const json& c : member(o, "components")) {
                if (c.at("type") == type)
                    out.emplace_back(&o, &c);
            }
            for (const json& k : member(o, "children"))
                walk(k);
        };
        for (const json& o : objects)
            walk(o);
        return out;
    }

    static const json* component(const json& o, const std::string& type) {
        for (const json& c : member(o, "components")) {
            if (c.at("type") == type)
                return &c;
        }
        return nullptr;
    }

    static const json* target(const Index& ids, const json& c, const char* field) {
        const json f = c.value("fields", json::object()).value(field, json::object());
        auto it = ids.find(f.is_object() ? f.value("ref", std::string()) : std::string());
        return it == ids.end() ? nullptr : it->second;
    }

    static bool hasTrigger(const json& o) {
        for (const char* t : {"BoxCollider", "SphereCollider", "CapsuleCollider"}) {
            if (const json* c = component(o, t);
                c && c->value("fields", json::object()).value("isTrigger", false))
                return true;
        }
        return false;
    }

    static bool hasCollider(const json& o) {
        for (const char* t : {"BoxCollider", "SphereCollider", "CapsuleCollider"}) {
            if (component(o, t))
                return true;
        }
        return false;
    }

    static bool hasState(const json& o, const std::string& state) {
        const json* a = component(o, "Animator");
        if (!a)
            return false;
        for (const json& s : (*a)["fields"]["states"]) {
            if (s["name"] == state)
                return true;
        }
        return false;
    }

    static std::string nameOf(const json& o) { return o.value("name", o.value("id", "?")); }
};

// What a component shows when it acts starts hidden, and what it removes starts shown: the
// car to beat leaves its wreck and finish point, the bus its point, the key frees a robot that
// stands in its cage.
TEST_F(Wiring, WhatAComponentRevealsStartsHiddenAndWhatItRemovesIsShown) {
    const json main = scene("MainScene");
    const Index ids = index(main);
    struct Row {
        const char* type;
        const char* field;
        bool active;
    };
    const Row rows[] = {
        {"CarHealth_dec", "On_Object", false},    {"CarHealth_dec", "Off_Object", true},
        {"CarHealth_dec", "Finish_Point", false}, {"Bus_Health", "Position", false},
        {"Bus_Health", "Snow_Position", true},    {"Key_Active", "cage", true},
        {"Key_Active", "robotInCage", true},
    };
    for (const Row& r : rows) {
        const auto found = all(main, r.type);
        EXPECT_FALSE(found.empty()) << r.type;
        for (const auto& [o, c] : found) {
            const json* t = target(ids, *c, r.field);
            ASSERT_NE(t, nullptr) << nameOf(*o) << " " << r.type << "." << r.field;
            EXPECT_EQ(t->value("active", true), r.active)
                << nameOf(*o) << " " << r.type << "." << r.field << " (" << nameOf(*t) << ")";
        }
    }
}

// The states the game plays by name are in the controllers it plays them on; a missing one
// is only logged, and the character keeps its old pose.
TEST_F(Wiring, AnimationStatesTheGamePlaysAreInTheControllers) {
    for (const char* name : {"Soldier", "PoliceOfficer"}) {
        const json root = templateRoot(name);
        for (const char* state : {"Idle", "Walk", "Run", "Attack", "Die"})
            EXPECT_TRUE(hasState(root, state)) << name << ": " << state;
    }
    EXPECT_TRUE(hasState(templateRoot("Civilian"), "idleDie2"));

    const json main = scene("MainScene");
    const Index ids = index(main);
    for (const auto& [o, c] : all(main, "Key_Active")) {
        const json* captive = target(ids, *c, "robotInCage");
        ASSERT_NE(captive, nullptr) << nameOf(*o);
        EXPECT_TRUE(hasState(*captive, "UppercutRight")) << nameOf(*o);
        const json* cage = target(ids, *c, "cage");
        ASSERT_NE(cage, nullptr) << nameOf(*o);
        const json* opener = component(*cage, "Animator");
        ASSERT_NE(opener, nullptr) << nameOf(*o) << ": the key enables the cage's controller";
        EXPECT_FALSE(opener->value("enabled", true)) << nameOf(*o);
    }
    const json* controller = findComponent(main, "vGameController");
    ASSERT_NE(controller, nullptr);
    for (const json& robot : (*controller)["fields"]["GamePlayers"]) {
        const json& o = *ids.at(robot["ref"].get<std::string>());
        for (const char* state :
             {"Combo_03", "Roll2", "FlipKick", "Hit Small Front", "ChargePunch", "Giant2HandGrab"})
            EXPECT_TRUE(hasState(o, state)) << nameOf(o) << ": " << state;
    }
}

// The objects the gameplay code finds by tag are in the gameplay scene, with what it takes
// from them.
TEST_F(Wiring, ObjectsFoundByTagAreInTheGameplayScene) {
    const json main = scene("MainScene");
    const Index ids = index(main);
    const std::pair<const char*, const char*> rows[] = {
        {"Its_Explosion", "AudioSource"},
        {"EnemyGotHit_Sound", "AudioSource"},
        {"FireButton", "Button"},
        {"JoyStick1", "Joystick"},
        {"JoyStick2", "Joystick"},
        {"Joystick_Fly", "Joystick"},
        {"Joystick_UpDown", "Joystick"},
        {"Drive", "Button"},
        {"Drive2", "Button"},
        {"Drive3", "Button"},
        {"PathPoint", nullptr},
        {"Location_Particle_1", nullptr},
        {"RoboShoot1", nullptr},
        {"tank_direction", nullptr},
        {"bike_Fire_Direction", nullptr},
        {"generate_car", nullptr},
        {"follow_this", nullptr},
    };
    for (const auto& [tag, type] : rows) {
        bool found = false;
        for (const auto& [id, o] : ids) {
            if (o->value("tag", "") == tag && (!type || component(*o, type)))
                found = true;
        }
        EXPECT_TRUE(found) << "no object tagged \"" << tag << "\""
                           << (type ? std::string(" with a ") + type : std::string());
    }
}

// Contact components listen on colliders of the right kind: a hit point's popup has its text
// on its first child, the robot's weapons strike the car to beat through a tagged trigger,
// bonuses are collected by a trigger of the player, and a teleport's destination is a point
// with a marker, not a second teleporter that the same button would fire back.
TEST_F(Wiring, ContactComponentsSitOnTheCollidersTheyListenOn) {
    for (const auto& entry : fs::directory_iterator(assetsRoot() / "templates")) {
        const json roots = json::array({readJson(entry.path())["root"]});
        for (const auto& [o, c] : all(roots, "HitPoint")) {
            const json& popup =
                templateRoot((*c)["fields"]["PopUpPrefab"]["template"].get<std::string>());
            const json& kids = member(popup, "children");
            EXPECT_TRUE(!kids.empty() && component(kids[0], "TextMesh"))
                << entry.path().stem() << ": the popup's first child carries the text";
        }
    }

    const json main = scene("MainScene");
    const Index ids = index(main);
    const auto weapons = all(main, "MeleeWeapon");
    EXPECT_FALSE(weapons.empty());
    for (const auto& [o, c] : weapons) {
        EXPECT_EQ(o->value("tag", ""), "Weapon") << nameOf(*o);
        EXPECT_TRUE(hasTrigger(*o)) << nameOf(*o);
    }

    const json* controller = findComponent(main, "vGameController");
    ASSERT_NE(controller, nullptr);
    for (const json& robot : (*controller)["fields"]["GamePlayers"]) {
        const json& r = *ids.at(robot["ref"].get<std::string>());
        EXPECT_FALSE(all(json::array({r}), "Pick_Bonus").empty())
            << nameOf(r) << " collects no bonus";
    }
    // A bonus is a trigger: the collider that collects it may be solid.
    for (const auto& [o, c] : all(main, "Pick_Bonus"))
        EXPECT_TRUE(hasCollider(*o)) << nameOf(*o) << ": Pick_Bonus hears no contact";

    const auto teleports = all(main, "Teleportation");
    EXPECT_FALSE(teleports.empty());
    for (const auto& [o, c] : teleports) {
        const json* other = target(ids, *c, "otherTeleportPoint");
        ASSERT_NE(other, nullptr) << nameOf(*o);
        EXPECT_EQ(component(*other, "Teleportation"), nullptr) << nameOf(*o);
        EXPECT_NE(component(*other, "MinimapMarker"), nullptr) << nameOf(*o);
    }
}

// Each level can be won: its mission time is playable and it holds at least as many soldiers
// as its kill target; and the levels grow harder.
TEST_F(Assets, EveryLevelIsWinnableAndHarderThanTheLast) {
    const json main = readJson(assetsRoot() / "scenes" / "MainScene.json")["objects"];
    std::function<int(const json&)> soldiers = [&](const json& o) {
        const std::string t = o.value("template", "");
        int n = (t == "Soldier" || t == "HeavySoldier" || t == "PoliceOfficer") ? 1 : 0;
        for (const json& k : member(o, "children"))
            n += soldiers(k);
        return n;
    };
    int lastKills = 0, levels = 0;
    for (const json& o : main) {
        const json* setting = nullptr;
        for (const json& c : member(o, "components")) {
            if (c["type"] == "level_setting")
                setting = &c;
        }
        if (!setting)
            continue;
        ++levels;
        const json& f = (*setting)["fields"];
        const std::string name = o["name"];
        EXPECT_GE(f["mission_time"].get<double>(), 1.0) << name;
        EXPECT_GE(soldiers(o), f["enemies"].get<int>()) << name;
        EXPECT_GT(f["enemies"].get<int>(), lastKills) << name;
        lastKills = f["enemies"];
    }
    EXPECT_EQ(levels, 10);
}

// Every scene with walkable ground ships a baked navigation mesh made from exactly the
// geometry it loads with; otherwise each load of it builds the mesh (hundreds of ms).
TEST(ShippedNavMeshes, EverySceneWithGroundHasACurrentBake) {
    auto engine = e2e::freshGame();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->hasContent());
    rc::World& world = engine->world();
    auto* nav = world.system<rc::NavigationSystem>();
    int baked = 0;
    const std::vector<rc::SceneEntry> scenes = world.buildList();
    for (const rc::SceneEntry& scene : scenes) {
        ASSERT_TRUE(world.loadSceneNow(scene.name)) << scene.name;
        if (!nav->hasMesh()) {
            continue;
        }
        EXPECT_EQ(nav->meshOrigin(), rc::NavMeshOrigin::Baked)
            << "the shipped navigation mesh of " << scene.name
            << " is missing or stale for the shipped scene: run `robot-city --bake-navmesh` "
               "after regenerating the content, and ship assets/nav/";
        baked += nav->meshOrigin() == rc::NavMeshOrigin::Baked;
    }
    EXPECT_GT(baked, 0);
}

} // namespace

namespace {

// Every control a form can ever show (hidden ones included: powers, pickups, the tank
// spawner), with the HUD's own controls that stay up in every form: each is wholly on the
// screen, and no two cover each other, or a thumb meant for one would press the other.
TEST(HudLayout, NoTwoControlsOfAFormOverlap) {
    struct Form {
        const char* name;
        std::vector<const char*> groups; // under HUD
    };
    const Form forms[] = {
        {"robot", {"Mobile_Buttons", "DriveButtons"}},
        {"bike", {"BikeCanvas/BikeControl"}},
        {"ufo", {"JetCanvas"}},
        {"car 1", {"CarCanvas1"}},
        {"car 2", {"CarCanvas2"}},
        {"car 3", {"CarCanvas3"}},
    };
    // 16:9, a 4:3 tablet, a wide window and a 19.5:9 phone: the side controls follow the edges.
    const rc::Vec2 screens[] = {{1280, 720}, {800, 600}, {1920, 800}, {2340, 1080}};
    for (const auto& [form, screen] : [&] {
             std::vector<std::pair<Form, rc::Vec2>> runs;
             for (const Form& f : forms)
                 for (rc::Vec2 s : screens)
                     runs.emplace_back(f, s);
             return runs;
         }()) {
        SCOPED_TRACE(std::string(form.name) + " at " + std::to_string(int(screen.x)) + "x" +
                     std::to_string(int(screen.y)));
        auto engine = e2e::freshGame();
        ASSERT_TRUE(engine);
        rc::World& world = engine->world();
        ASSERT_TRUE(world.loadSceneNow("MainScene"));
        auto& ui = *world.system<rc::UISystem>();
        ui.setScreenSize(screen);
        rc::GameObject* hud = world.findPath("HUD");
        ASSERT_NE(hud, nullptr);

        std::vector<rc::GameObject*> controls;
        auto isControl = [](const rc::GameObject& o) {
            return o.getComponent<rc::Button>() || o.getComponent<rc::Joystick>() ||
                   o.getComponent<rc::VirtualButton>();
        };
        for (rc::Transform* child : hud->transform().children()) {
            if (isControl(child->gameObject())) {
                controls.push_back(&child->gameObject());
            }
        }
        for (const char* group : form.groups) {
            rc::GameObject* g = world.findPath(std::string("HUD/") + group);
            ASSERT_NE(g, nullptr) << group;
            for (rc::Transform* child : g->transform().children()) {
                if (isControl(child->gameObject())) {
                    controls.push_back(&child->gameObject());
                }
                // A panel of controls (the turret buttons) counts with its buttons.
                for (rc::Transform* inner : child->children()) {
                    if (isControl(inner->gameObject())) {
                        controls.push_back(&inner->gameObject());
                    }
                }
            }
        }
        std::vector<std::pair<std::string, rc::Rect>> rects;
        for (rc::GameObject* c : controls) {
            for (rc::Transform* t = &c->transform(); t; t = t->parent()) {
                t->gameObject().setActive(true);
            }
        }
        for (rc::GameObject* c : controls) {
            auto box = ui.layoutOf(*c);
            ASSERT_TRUE(box) << c->name();
            rects.emplace_back(c->name(), box->rect);
            const rc::Rect& r = box->rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x + 0.01f &&
                        r.y + r.height <= screen.y + 0.01f)
                << c->name() << " reaches off the screen";
        }
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t k = i + 1; k < rects.size(); ++k) {
                const rc::Rect &a = rects[i].second, &b = rects[k].second;
                bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                               b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << rects[i].first << " and " << rects[k].first;
            }
        }
    }
}

// Every button and stick of every scene, shown, lies wholly on the reference screen.
TEST(HudLayout, EveryControlOfEverySceneIsOnTheScreen) {
    auto engine = e2e::freshGame();
    ASSERT_TRUE(engine);
    rc::World& world = engine->world();
    auto& ui = *world.system<rc::UISystem>();
    ui.setScreenSize({1280, 720});
    const std::vector<rc::SceneEntry> scenes = world.buildList();
    for (const rc::SceneEntry& scene : scenes) {
        ASSERT_TRUE(world.loadSceneNow(scene.name)) << scene.name;
        std::vector<rc::GameObject*> controls;
        for (rc::GameObject* root : world.roots()) {
            for (rc::Button* b : root->getComponentsInChildren<rc::Button>(true)) {
                controls.push_back(&b->gameObject());
            }
            for (rc::Joystick* j : root->getComponentsInChildren<rc::Joystick>(true)) {
                controls.push_back(&j->gameObject());
            }
        }
        for (rc::GameObject* c : controls) {
            for (rc::Transform* t = &c->transform(); t; t = t->parent()) {
                t->gameObject().setActive(true);
            }
            auto box = ui.layoutOf(*c);
            if (!box) {
                continue; // not on a canvas: a world-space control
            }
            const rc::Rect& r = box->rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1280 && r.y + r.height <= 720)
                << scene.name << ": " << c->name() << " reaches off the screen";
        }
    }
}

} // namespace
