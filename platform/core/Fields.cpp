/*
 * Supplies the parts of field handling that do not depend on a member's type: the wording of error
 * messages, the reading of numbers and the storing of editor ranges. The assignField templates
 * call expected() when a value is of the wrong sort, and it joins the name of the wanted kind to
 * the name of what was found.
 */
#include "platform/core/Fields.h"

#include "platform/core/Assert.h"

namespace rc {

std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::Text: return "a text";
    case FieldKind::Vec3: return "a 3-vector [x, y, z]";
    case FieldKind::Euler: return "Euler angles [x, y, z] in degrees";
    case FieldKind::Enum: return "an enum name or number";
    case FieldKind::Object: return "an object reference";
    case FieldKind::Component: return "a component reference";
    case FieldKind::Template: return "a template reference";
    case FieldKind::AudioClip: return "an audio clip name";
    case FieldKind::Sprite: return "a sprite name";
    case FieldKind::LayerMask: return "a layer mask";
    case FieldKind::Button: return "a button binding";
    case FieldKind::Array: return "an array";
    case FieldKind::Record: return "an object of fields";
    }
    // Reached only for a number outside the enumerators.
    return "a value";
}

// Works on the last descriptor alone, so it has to follow directly after the field it is meant
// for.
void setRange(std::vector<FieldDescriptor>& fields, double min, double max) {
    RC_ASSERT(!fields.empty() && (fields.back().kind == FieldKind::Int || fields.back().kind == FieldKind::Float),
              "range() follows the field() of a number it applies to");
    RC_ASSERT(min <= max, "a range runs from its min up to its max");
    fields.back().range = FieldRange{min, max};
}

namespace detail {

// The case numbers are positions in FieldValue's variant, so they must follow the order of its
// alternatives.
static std::string_view valueKind(const FieldValue& v) {
    switch (v.value.index()) {
    case 0: return "nothing";
    case 1: return "a boolean";
    case 2: return "an integer";
    case 3: return "a number";
    case 4: return "a text";
    case 5: return "a 3-vector";
    case 6: return "an object reference";
    case 7: return "a template reference";
    case 8: return "a button binding";
    case 9: return "an array";
    case 10: return "an object of fields";
    case 11: return "a layer mask";
    }
    return "a value";
}

// A boolean field given 3 yields "expected a boolean, found an integer".
std::string expected(FieldKind kind, const FieldValue& got) {
    return "expected " + std::string(fieldKindName(kind)) + ", found " + std::string(valueKind(got));
}

// Integers count as numbers, so a file may write 5 for 5.0; a boolean does not. On false, out is
// left as it was.
bool toNumber(const FieldValue& v, double& out) {
    if (auto* d = std::get_if<double>(&v.value)) {
        out = *d;
        return true;
    }
    if (auto* i = std::get_if<std::int64_t>(&v.value)) {
        out = static_cast<double>(*i);
        return true;
    }
    return false;
}

} // namespace detail
} // namespace rc
