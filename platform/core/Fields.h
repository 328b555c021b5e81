/*
 * Turns the C++ type of a member into two things at compile time: a FieldDescriptor saying what
 * kind of value it takes, and an assignment that checks a FieldValue before storing it.
 * RecordBuilder joins the two by describing a member and binding a setter that casts an untyped
 * owner back to the record type. describeField and assignField choose their branch by parallel
 * chains of type tests and both descend into vector elements and record fields, so a newly
 * supported type needs a branch in each. Errors travel back as text, with the empty string for
 * success, and gain an index or field name at each level they pass.
 */
#pragma once
// Configured fields: what scene and template files set on components, by the game's own
// field names. The file loader turns JSON into FieldValues of the kind a field expects
// (references already resolved to objects); each field's setter stores one into the member.

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace rc {

// Several kinds share one FieldValue alternative: Text, AudioClip and Sprite arrive as a string,
// Vec3 and Euler as a Vec3, Enum and Int as a 64-bit integer, Object and Component as an
// ObjectRef. The stored alternative alone therefore does not tell which kind was meant.
enum class FieldKind {
    Bool, Int, Float, Text, Vec3, Euler, Enum, Object, Component, Template,
    AudioClip, Sprite, LayerMask, Button, Array, Record
};
std::string_view fieldKindName(FieldKind kind);

// Names of audio clips and sprites: resolved by the audio and UI layers, never file paths.
struct AudioClipName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClipName&) const = default;
};
struct SpriteName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SpriteName&) const = default;
};
struct LayerMask {
    // By default every layer from 0 to 31 is in the mask.
    std::uint32_t bits = 0xFFFFFFFFu;
    // The range test has to come first, since shifting a 32-bit value by a negative count or by 32
    // and more is undefined. With bits = 5, layers 0 and 2 are contained and layer 1 is not.
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// The optional argument a button passes to its handler.
using HandlerArg = std::variant<std::monostate, int, float, std::string>;

struct ButtonBinding {
    ObjectRef target;
    std::string component; // registered type name
    std::string handler;   // registered handler name
    // Holds monostate when the button passes no argument.
    HandlerArg argument;
};

// Declared ahead because arrays and records hold FieldValues while a FieldValue can itself hold an
// array or a record.
struct FieldValue;
using FieldArray = std::vector<FieldValue>;
// A list of pairs rather than a map, so the order is kept and a name may occur twice; assignField
// goes through it front to back, and the later entry wins.
struct FieldRecord {
    std::vector<std::pair<std::string, FieldValue>> fields;
};
// The monostate alternative stands for null: it clears object, component and template references
// and is an error for the other member types. Copies of a value share one FieldRecord through the
// pointer, whereas a FieldArray is copied.
struct FieldValue {
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec3, ObjectRef, TemplateRef,
                 ButtonBinding, FieldArray, std::shared_ptr<FieldRecord>, LayerMask>
        value;
};

struct FieldDescriptor;
// Sets a field on its owner (a component or a record); returns "" or what went wrong.
using FieldSetter = std::function<std::string(void* owner, const FieldValue& value)>;

// The values an editor lets a designer give a number field. A file may hold others; the loader
// keeps them and warns.
struct FieldRange {
    double min = 0;
    double max = 0;
    // Both ends are included, and NaN is outside any range because its comparisons are false.
    bool contains(double v) const { return v >= min && v <= max; }
};

// describeField leaves the setter empty; RecordBuilder::field fills it in. An array's element
// description therefore has no setter, and elements are stored through the array field's own.
struct FieldDescriptor {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::optional<FieldRange> range;                     // numbers: the editor's range
    std::shared_ptr<FieldDescriptor> element;            // arrays: the element's description
    // Names are matched to values by position, so the enum has to count up from 0 without gaps, as
    // AudioGroup does with Effects 0 and Music 1. Empty when the enum has no EnumNames
    // specialisation.
    std::vector<std::string> enumNames;                  // enums: value i is named enumNames[i]
    std::vector<FieldDescriptor> recordFields;           // records: their fields
    std::string componentType;                           // component references: C++ type, for messages
    FieldSetter set;
};

// Specialise to name an enum's values: template <> struct EnumNames<E> { static constexpr
// std::array<const char*, N> names{...}; };
template <class E>
struct EnumNames;

// Specialise to describe a record type's fields: template <> struct RecordFields<R> { static
// void describe(RecordBuilder<R>&); };
template <class R>
struct RecordFields;

template <class R>
class RecordBuilder;

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T, class = void>
struct HasEnumNames : std::false_type {};
// An enum without a specialisation leaves EnumNames<T> incomplete, so the lookup of names fails
// quietly and the false case above is chosen instead of a compile error.
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};

// The result is returned as the error of a mismatched assignment, so it must not be empty.
std::string expected(FieldKind kind, const FieldValue& got);
// The caller reads out only after a true result.
bool toNumber(const FieldValue& v, double& out);

template <class I>
bool fitsInteger(std::int64_t v) {
    // Reached for enums whose underlying type is bool; plain bool members are handled earlier in
    // assignField.
    if constexpr (std::is_same_v<I, bool>) {
        return v == 0 || v == 1;
    } else if constexpr (std::is_signed_v<I>) {
        return v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
               v <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
    } else {
        // The sign is tested before the casts, because -1 cast to unsigned would become the
        // largest value. For an 8-bit unsigned type 255 fits and 256 does not.
        return v >= 0 &&
               static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    }
}

} // namespace detail

// Gives the last of these fields, a number, its editor range.
void setRange(std::vector<FieldDescriptor>& fields, double min, double max);

// Describes and assigns a member of type M.
template <class M>
FieldDescriptor describeField(std::string name);

template <class M>
std::string assignField(M& member, const FieldValue& value);

template <class R>
class RecordBuilder {
public:
    // Keeps a reference to the vector, which must outlive the builder.
    explicit RecordBuilder(std::vector<FieldDescriptor>& out) : out_(out) {}
    template <class M>
    RecordBuilder& field(std::string name, M R::*member) {
        FieldDescriptor d = describeField<M>(std::move(name));
        // Captures only the member pointer, by value, so the setter stays usable after the builder
        // is gone. The owner must have been an R* when it became a void*: the cast back adjusts
        // nothing, so a pointer to another base of the same object would reach the wrong memory.
        d.set = [member](void* owner, const FieldValue& v) {
            return assignField(static_cast<R*>(owner)->*member, v);
        };
        out_.push_back(std::move(d));
        return *this;
    }
    // The editor range of the field just added.
    RecordBuilder& range(double min, double max) {
        setRange(out_, min, max);
        return *this;
    }

private:
    std::vector<FieldDescriptor>& out_;
};

// On an error a scalar, reference or array member keeps its old value; a record may already have
// taken some of its fields.
template <class M>
std::string assignField(M& member, const FieldValue& value) {
    using detail::expected;
    // Has to precede the integral branch, because bool is an integral type too and would be asked
    // for a number there.
    if constexpr (std::is_same_v<M, bool>) {
        if (auto* b = std::get_if<bool>(&value.value)) {
            member = *b;
            return "";
        }
        return expected(FieldKind::Bool, value);
    } else if constexpr (std::is_enum_v<M>) {
        // Only the number is accepted here, so a name must already have been looked up in
        // enumNames. The check is against the underlying type's range, not against the list of
        // named values.
        if (auto* i = std::get_if<std::int64_t>(&value.value)) {
            if (!detail::fitsInteger<std::underlying_type_t<M>>(*i)) {
                return "enum number " + std::to_string(*i) + " is out of range";
            }
            member = static_cast<M>(*i);
            return "";
        }
        return expected(FieldKind::Enum, value);
    } else if constexpr (std::is_integral_v<M>) {
        if (auto* i = std::get_if<std::int64_t>(&value.value)) {
            // The file's integers are 64-bit; a narrower member must not wrap silently.
            if (!detail::fitsInteger<M>(*i)) {
                return "expected an integer from " + std::to_string(std::numeric_limits<M>::min()) +
                       " to " + std::to_string(std::numeric_limits<M>::max()) + ", found " +
                       std::to_string(*i);
            }
            member = static_cast<M>(*i);
            return "";
        }
        return expected(FieldKind::Int, value);
    } else if constexpr (std::is_floating_point_v<M>) {
        double d;
        if (detail::toNumber(value, d)) {
            // Converting a double outside a float's range is undefined.
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<M>::max()))) {
                // The negated comparison also catches NaN, for which <= is false, along with
                // infinity. 1e39 is refused for a float and accepted for a double.
                return "expected a number within the float range";
            }
            member = static_cast<M>(d);
            return "";
        }
        return expected(FieldKind::Float, value);
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (auto* s = std::get_if<std::string>(&value.value)) {
            member = *s;
            return "";
        }
        return expected(FieldKind::Text, value);
    } else if constexpr (std::is_same_v<M, AudioClipName> || std::is_same_v<M, SpriteName>) {
        // The name is stored as given; whether such a clip or sprite exists is not checked here.
        if (auto* s = std::get_if<std::string>(&value.value)) {
            member.name = *s;
            return "";
        }
        return expected(FieldKind::Text, value);
    } else if constexpr (std::is_same_v<M, Vec3>) {
        if (auto* v = std::get_if<Vec3>(&value.value)) {
            member = *v;
            return "";
        }
        return expected(FieldKind::Vec3, value);
    } else if constexpr (std::is_same_v<M, Quat>) {
        // A rotation is given as a Vec3 of Euler angles and converted once, on assignment.
        if (auto* v = std::get_if<Vec3>(&value.value)) {
            member = Quat::euler(*v);
            return "";
        }
        return expected(FieldKind::Euler, value);
    } else if constexpr (std::is_same_v<M, LayerMask>) {
        if (auto* m = std::get_if<LayerMask>(&value.value)) {
            member = *m;
            return "";
        }
        return expected(FieldKind::LayerMask, value);
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        if (std::holds_alternative<std::monostate>(value.value)) {
            member.reset();
            return "";
        }
        if (auto* t = std::get_if<TemplateRef>(&value.value)) {
            member = *t;
            return "";
        }
        return expected(FieldKind::Template, value);
    } else if constexpr (std::is_same_v<M, ButtonBinding>) {
        if (auto* b = std::get_if<ButtonBinding>(&value.value)) {
            member = *b;
            return "";
        }
        return expected(FieldKind::Button, value);
    } else if constexpr (detail::IsRef<M>::value) {
        using T = typename detail::IsRef<M>::Target;
        if (std::holds_alternative<std::monostate>(value.value)) {
            member.reset();
            return "";
        }
        auto* obj = std::get_if<ObjectRef>(&value.value);
        if (!obj) {
            return expected(std::is_same_v<T, GameObject> ? FieldKind::Object : FieldKind::Component, value);
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            member = *obj;
            return "";
        } else {
            GameObject* go = obj->get();
            T* c = go ? go->getComponent<T>() : nullptr;
            // Only an existing object that lacks the component is an error. A reference that
            // yields no object leaves c null, and the member becomes an empty reference with
            // success reported.
            if (go && !c) {
                return "the object \"" + go->name() + "\" has no component of the referenced type";
            }
            member = Ref<T>(c);
            return "";
        }
    } else if constexpr (detail::IsVector<M>::value) {
        using E = typename detail::IsVector<M>::Element;
        auto* arr = std::get_if<FieldArray>(&value.value);
        if (!arr) {
            return expected(FieldKind::Array, value);
        }
        // Built aside and moved in at the end, so a bad element leaves the old contents whole.
        // Success replaces the contents rather than appending, and an empty array clears them.
        M out;
        out.reserve(arr->size());
        for (std::size_t i = 0; i < arr->size(); ++i) {
            // Starts from the element type's defaults, which remain for record fields the value
            // does not mention.
            E e{};
            std::string err = assignField(e, (*arr)[i]);
            if (!err.empty()) {
                // Prefixes nest from the outside in: a bad "length" in the third record reads
                // "[2]: length: ...".
                return "[" + std::to_string(i) + "]: " + err;
            }
            out.push_back(std::move(e));
        }
        member = std::move(out);
        return "";
    } else {
        // A record: a plain struct described by RecordFields<M>.
        auto* rec = std::get_if<std::shared_ptr<FieldRecord>>(&value.value);
        // Refuses both another alternative and a null record pointer.
        if (!rec || !*rec) {
            return expected(FieldKind::Record, value);
        }
        // Described once per record type: every spawn assigns its colours through these.
        static const std::vector<FieldDescriptor> fields = [] {
            std::vector<FieldDescriptor> described;
            RecordBuilder<M> builder(described);
            RecordFields<M>::describe(builder);
            return described;
        }();
        // Fields are written straight into the member, so those before a failing one stay changed,
        // and those not named keep their present values.
        for (const auto& [name, v] : (*rec)->fields) {
            const FieldDescriptor* d = nullptr;
            for (const auto& f : fields) {
                if (f.name == name) {
                    d = &f;
                }
            }
            if (!d) {
                return "unknown field \"" + name + "\"";
            }
            // The address passed is that of an M, the same type the RecordBuilder<M> setter casts
            // back to.
            std::string err = d->set(&member, v);
            if (!err.empty()) {
                return name + ": " + err;
            }
        }
        return "";
    }
}

template <class M>
FieldDescriptor describeField(std::string name) {
    FieldDescriptor d;
    d.name = std::move(name);
    if constexpr (std::is_same_v<M, bool>) {
        d.kind = FieldKind::Bool;
    } else if constexpr (std::is_enum_v<M>) {
        d.kind = FieldKind::Enum;
        if constexpr (detail::HasEnumNames<M>::value) {
            for (const char* n : EnumNames<M>::names) {
                d.enumNames.emplace_back(n);
            }
        }
    } else if constexpr (std::is_integral_v<M>) {
        d.kind = FieldKind::Int;
    } else if constexpr (std::is_floating_point_v<M>) {
        d.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, std::string>) {
        d.kind = FieldKind::Text;
    } else if constexpr (std::is_same_v<M, AudioClipName>) {
        d.kind = FieldKind::AudioClip;
    } else if constexpr (std::is_same_v<M, SpriteName>) {
        d.kind = FieldKind::Sprite;
    } else if constexpr (std::is_same_v<M, Vec3>) {
        d.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<M, Quat>) {
        d.kind = FieldKind::Euler;
    } else if constexpr (std::is_same_v<M, LayerMask>) {
        d.kind = FieldKind::LayerMask;
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        d.kind = FieldKind::Template;
    } else if constexpr (std::is_same_v<M, ButtonBinding>) {
        d.kind = FieldKind::Button;
    } else if constexpr (detail::IsRef<M>::value) {
        using T = typename detail::IsRef<M>::Target;
        // A Ref to GameObject takes the object itself; a Ref to any other type takes that
        // component of the object.
        d.kind = std::is_same_v<T, GameObject> ? FieldKind::Object : FieldKind::Component;
        d.componentType = typeid(T).name();
    } else if constexpr (detail::IsVector<M>::value) {
        d.kind = FieldKind::Array;
        // The element has no name of its own. Nested vectors recurse, so a vector of int vectors
        // is described as Array, Array, Int.
        d.element = std::make_shared<FieldDescriptor>(
            describeField<typename detail::IsVector<M>::Element>(""));
    } else {
        d.kind = FieldKind::Record;
        // Nested records are described in full straight away, so a record type must not contain
        // itself, even through a vector, or this would never end.
        RecordBuilder<M> builder(d.recordFields);
        RecordFields<M>::describe(builder);
    }
    return d;
}

} // namespace rc
