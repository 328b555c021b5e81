#pragma once
// A colour with alpha, each channel 0..1. In files: {"r": 1, "g": 0.5, "b": 0, "a": 1}.

#include "platform/core/Fields.h"

namespace rc {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

template <> struct RecordFields<Color> {
    static void describe(RecordBuilder<Color>& b) {
        b.field("r", &Color::r).field("g", &Color::g).field("b", &Color::b).field("a", &Color::a);
    }
};

} // namespace rc
