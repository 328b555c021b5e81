/*
 * Gives the file tests a ready world: the fixture's constructor registers two components and names
 * a layer, a test then adds scenes and templates as text, and load() installs the library and
 * makes one scene the running one. The names in that text reach C++ members through
 * registerTestTypes, while Mode and Entry are described by specialisations so that they can appear
 * inside a component's fields. Those specialisations need the rc namespace, so they stand between
 * the two rc::test blocks, ahead of the registration that uses them.
 */
#pragma once
// Small component types with one field of every kind, and a world with an asset library that
// takes scenes and templates as text.

#include "platform/core/World.h"
#include "platform/files/AssetLibrary.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rc::test {

enum class Mode { First, Nearest, Random };

// Each handler leaves a trace a test can read back. Hit and Add accumulate, so Add(2) followed by
// Add(3) leaves added at 5, while Scale and Say keep only the latest argument.
class Target : public Behaviour {
public:
    int hits = 0;
    int added = 0;
    float scaled = 0;
    std::string said;
    void Hit() { ++hits; }
    void Add(int n) { added += n; }
    void Scale(float f) { scaled = f; }
    void Say(std::string s) { said = std::move(s); }
};

// A robot entry of a showroom-like list: a record with a reference inside.
struct Entry {
    std::string name;
    ObjectRef playerObject;
    int price = 0;
};

class Everything : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    std::int8_t small = 0;
    float speed = 0;
    std::string label;
    Vec3 offset;
    Quat turn;
    Mode mode = Mode::First;
    ObjectRef target;
    Ref<Target> targetComp;
    TemplateRef spawn;
    AudioClipName clip;
    SpriteName sprite;
    LayerMask mask;
    ButtonBinding button;
    std::vector<int> numbers;
    std::vector<ObjectRef> objects;
    std::vector<Mode> modes;
    std::vector<Entry> entries;
};

} // namespace rc::test

// The names stand in the order of the enumerators: Mode::Nearest has the value 1 and names[1] is
// "Nearest". A new mode needs its name at the matching position and a larger array size.
template <> struct rc::EnumNames<rc::test::Mode> {
    static constexpr std::array<const char*, 3> names{"First", "Nearest", "Random"};
};

template <> struct rc::RecordFields<rc::test::Entry> {
    static void describe(RecordBuilder<rc::test::Entry>& b) {
        using rc::test::Entry;
        // range() follows the field it limits, so 0 to 1000 concerns price and not the two fields
        // before it.
        b.field("name", &Entry::name)
            .field("playerObject", &Entry::playerObject)
            .field("price", &Entry::price).range(0, 1000);
    }
};

namespace rc::test {

inline void registerTestTypes(Registry& r) {
    r.add<Target>("Target")
        .handler("Hit", &Target::Hit)
        .handler("Add", &Target::Add)
        .handler("Scale", &Target::Scale)
        .handler("Say", &Target::Say);
    r.add<Everything>("Everything")
        .field("flag", &Everything::flag)
        .field("count", &Everything::count).range(0, 10)
        .field("small", &Everything::small)
        .field("speed", &Everything::speed).range(0, 5)
        .field("label", &Everything::label)
        .field("offset", &Everything::offset)
        .field("turn", &Everything::turn)
        .field("mode", &Everything::mode)
        .field("target", &Everything::target)
        .field("targetComp", &Everything::targetComp)
        .field("spawn", &Everything::spawn)
        .field("clip", &Everything::clip)
        .field("sprite", &Everything::sprite)
        .field("mask", &Everything::mask)
        .field("button", &Everything::button)
        .field("numbers", &Everything::numbers)
        .field("objects", &Everything::objects)
        .field("modes", &Everything::modes)
        .field("entries", &Everything::entries);
}

struct FilesTest : ::testing::Test {
    World world;
    AssetLibrary library{world};

    FilesTest() {
        // Keeps the log off the console; its lines are still collected, and load() reads the last
        // of them.
        world.log().setEcho(false);
        registerTestTypes(world.registry());
        world.setLayerName(8, "Player");
    }

    void scene(const std::string& name, std::string text) {
        // The text goes in from memory. The path is only made up from the name, so "S" is filed as
        // "scenes/S.json".
        library.addSceneText(name, std::move(text), "scenes/" + name + ".json");
    }
    void templ(const std::string& name, std::string text) {
        library.addTemplateText(name, std::move(text), "templates/" + name + ".json");
    }
    // Loads a scene as the running one; fails the test with the reason when it cannot.
    void load(const std::string& name) {
        // Done at each load rather than in the constructor, since the test adds its texts in
        // between.
        library.install();
        // ASSERT_TRUE leaves only load() when it fails; the calling test carries on. The emptiness
        // check keeps back() from being called on an empty log.
        ASSERT_TRUE(world.loadSceneNow(name))
            << (world.log().lines().empty() ? "" : world.log().lines().back().text);
    }
    // For scenes that must be refused: expects staging to fail without handing out any roots, and
    // returns the reason so the caller can check its wording.
    std::string stageError(const std::string& name) {
        std::vector<GameObject*> roots;
        std::string error;
        EXPECT_FALSE(library.stageScene(name, roots, error));
        EXPECT_TRUE(roots.empty());
        return error;
    }
    // Reports the path whether the object or its component is missing. The conditional keeps
    // getComponent from being called on an object that was not found.
    template <class T> T& component(const std::string& path) {
        GameObject* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
};

} // namespace rc::test
