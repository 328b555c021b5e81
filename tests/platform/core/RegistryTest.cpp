/*
 * Registers a behaviour's fields and a handler under names, then creates, fills and calls it
 * through those names. Setting a field turns a loosely typed FieldValue into the member's own type
 * and returns a text that is empty on success and names the problem otherwise. The specialisations
 * for Mode and Entry describe the enum and the record, and must stand before the fields using them
 * are registered.
 */
#include "CoreFixture.h"

#include "platform/core/Registry.h"

using namespace rc;

namespace {

enum class Mode { First, Nearest, Random };

struct Entry {
    std::string name;
    int price = 0;
};

class Configured : public Behaviour {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    Vec3 offset;
    Quat turn;
    Mode mode = Mode::First;
    ObjectRef target;
    std::vector<int> numbers;
    std::vector<Entry> entries;
    int lastArg = 0;
    void handle(int i) { lastArg = i; }
};

} // namespace

template <>
struct rc::EnumNames<Mode> {
    // Names are matched by position, so their order and number have to follow the enumerators:
    // index 1 is Nearest.
    static constexpr std::array<const char*, 3> names{"First", "Nearest", "Random"};
};
template <>
struct rc::RecordFields<Entry> {
    static void describe(RecordBuilder<Entry>& b) { b.field("name", &Entry::name).field("price", &Entry::price); }
};

TEST(Registry, FieldsAndHandlersByName) {
    World world;
    world.registry()
        .add<Configured>("Configured")
        .field("count", &Configured::count)
        .field("speed", &Configured::speed)
        .field("label", &Configured::label)
        .field("offset", &Configured::offset)
        .field("turn", &Configured::turn)
        .field("mode", &Configured::mode)
        .field("target", &Configured::target)
        .field("numbers", &Configured::numbers)
        .field("entries", &Configured::entries)
        .handler("handle", &Configured::handle);
    const ComponentType* type = world.registry().find("Configured");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->field("mode")->enumNames, (std::vector<std::string>{"First", "Nearest", "Random"}));
    EXPECT_EQ(type->field("entries")->kind, FieldKind::Array);
    EXPECT_EQ(type->field("entries")->element->kind, FieldKind::Record);

    auto& target = world.createObject("target");
    auto& o = world.createObject("o");
    Component& c = type->create(o);
    auto& conf = static_cast<Configured&>(c);
    EXPECT_EQ(c.type(), type);
    // Looks the field up by name without a null check, so the name must be a registered one.
    auto set = [&](const char* name, FieldValue v) { return type->field(name)->set(&c, v); };
    EXPECT_EQ(set("count", {std::int64_t{3}}), "");
    EXPECT_EQ(set("speed", {std::int64_t{2}}), "") << "an integer is a fine number";
    EXPECT_EQ(set("offset", {Vec3{1, 2, 3}}), "");
    // A rotation is given as three angles in degrees; a yaw of 90 turns forward to right, as
    // checked below.
    EXPECT_EQ(set("turn", {Vec3{0, 90, 0}}), "");
    EXPECT_EQ(set("mode", {std::int64_t{1}}), "");
    EXPECT_EQ(set("target", {ObjectRef(&target)}), "");
    EXPECT_EQ(set("numbers", {FieldArray{{std::int64_t{4}}, {std::int64_t{5}}}}), "");
    auto rec = std::make_shared<FieldRecord>();
    rec->fields = {{"name", {std::string("robot")}}, {"price", {std::int64_t{500}}}};
    EXPECT_EQ(set("entries", {FieldArray{{rec}}}), "");
    EXPECT_EQ(set("count", {std::string("x")}), "expected an integer, found a text");
    // The index counts from 0, so [1] is the boolean. The valid first element is not kept either:
    // numbers still reads 4, 5 below.
    EXPECT_EQ(set("numbers", {FieldArray{{std::int64_t{1}}, {true}}}), "[1]: expected an integer, found a boolean");

    EXPECT_EQ(conf.count, 3);
    EXPECT_EQ(conf.speed, 2.0f);
    EXPECT_TRUE(nearlyEqual(conf.turn * Vec3::forward(), Vec3::right()));
    EXPECT_EQ(conf.mode, Mode::Nearest);
    EXPECT_EQ(conf.target.get(), &target);
    EXPECT_EQ(conf.numbers, (std::vector<int>{4, 5}));
    ASSERT_EQ(conf.entries.size(), 1u);
    EXPECT_EQ(conf.entries[0].price, 500);

    EXPECT_TRUE(world.registry().invoke(c, "handle", HandlerArg{7}));
    EXPECT_EQ(conf.lastArg, 7);
    // An unknown handler name is reported by the return value.
    EXPECT_FALSE(world.registry().invoke(c, "missing"));
}
