#pragma once
// Recast and Detour take positions as float[3]; these move our vectors in and out. Included
// by the module's .cpp files only.

#include "platform/core/Math.h"

namespace rc::nav {

inline void toArray(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

inline Vec3 fromArray(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace rc::nav
