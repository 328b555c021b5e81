// Scene files from arbitrary bytes: parse, compile, stage, commit and run a frame. The input is
// a scene, optionally followed by "\n---\n" and a template named "Part" that the scene (and the
// template itself) may place, so template nesting and cycles are reached too.

#include "platform/core/World.h"
#include "platform/files/AssetLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds arbitrary bytes to the scene loader against a fixed set of registered types.
// LLVMFuzzerTestOneInput splits the input, builds a new world and asset library for it, registers
// the types, adds the templates and the scene, then loads. Only a successful load goes on to run
// frames and instantiate templates. Everything offers fields of many value kinds for the text to
// fill, and the EnumNames and RecordFields specialisations describe Mode and Entry by name.
enum class Mode { First, Nearest, Random };

struct Entry {
    std::string name;
    rc::ObjectRef object;
    int price = 0;
};

class Target : public rc::Behaviour {
public:
    int n = 0;
    void Hit() { ++n; }
    void Add(int v) { n += v; }
};

class Everything : public rc::Behaviour {
public:
    bool flag = false;
    int count = 0;
    // The narrow integers make range matter: 300 fits the unsigned 16-bit field below but not this
    // one, which ends at 127.
    std::int8_t small = 0;
    std::uint16_t unsignedShort = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    rc::Vec3 offset;
    rc::Quat turn;
    Mode mode = Mode::First;
    rc::ObjectRef target;
    rc::Ref<Target> targetComp;
    rc::TemplateRef spawn;
    rc::AudioClipName clip;
    rc::SpriteName sprite;
    rc::LayerMask mask;
    rc::ButtonBinding button;
    std::vector<int> numbers;
    std::vector<rc::ObjectRef> objects;
    std::vector<Entry> entries;
    std::vector<std::vector<Mode>> nested;
    void onFrame() override { count += static_cast<int>(objects.size()); }
};

} // namespace

// Names follow the order of the enumerators, so names[1] is Nearest, whose value is 1; keep both
// lists in step. The specialisation stands outside the unnamed namespace because C++ does not
// allow it to be declared there.
template <> struct rc::EnumNames<Mode> {
    static constexpr std::array<const char*, 3> names{"First", "Nearest", "Random"};
};
template <> struct rc::RecordFields<Entry> {
    static void describe(RecordBuilder<Entry>& b) {
        b.field("name", &Entry::name).field("object", &Entry::object).field("price", &Entry::price);
    }
};

namespace {

// The target refers to "muzzle", which appears only later in the text, so loading this template
// also covers a forward reference.
constexpr const char* kGun = R"({"root": {"id": "gun", "name": "Gun",
  "components": [{"type": "Everything", "fields": {"target": {"ref": "muzzle"}}}],
  "children": [{"id": "muzzle", "name": "Muzzle", "components": [{"type": "Target"}]}]}})";

void registerTypes(rc::Registry& r) {
    r.add<Target>("Target").handler("Hit", &Target::Hit).handler("Add", &Target::Add);
    r.add<Everything>("Everything")
        .field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("small", &Everything::small)
        .field("unsignedShort", &Everything::unsignedShort)
        .field("speed", &Everything::speed)
        .field("precise", &Everything::precise)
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
        .field("entries", &Everything::entries)
        .field("nested", &Everything::nested);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view sceneText = input;
    std::string_view partText;
    // Splits at the first separator, whose length is the 5 below. For "A\n---\nB" split is 1,
    // leaving "A" as the scene and "B" from offset 6 as the template; further separators stay in
    // the template text.
    if (auto split = input.find("\n---\n"); split != std::string_view::npos) {
        sceneText = input.substr(0, split);
        partText = input.substr(split + 5);
    }

    rc::World world;
    world.log().setEcho(false);
    world.setLayerName(8, "Player");
    registerTypes(world.registry());
    rc::AssetLibrary library(world);
    library.addTemplateText("Gun", kGun);
    // With no separator, or nothing after it, "Part" is not added, and the loop below then asks
    // the library for a name it was not given.
    if (!partText.empty()) {
        library.addTemplateText("Part", std::string(partText));
    }
    library.addSceneText("Fuzz", std::string(sceneText));
    library.install();
    if (world.loadSceneNow("Fuzz")) {
        world.advance(0.02);
        // Instantiating every template the scene could name exercises template staging alone.
        for (const char* name : {"Gun", "Part"}) {
            world.instantiate(library.templateRef(name));
        }
        // A second advance runs the world with the instantiated templates in it, not just the
        // scene's own objects.
        world.advance(0.02);
    }
    // A scene that fails to load also ends here: rejection is an ordinary outcome for arbitrary
    // bytes, not a finding.
    return 0;
}
