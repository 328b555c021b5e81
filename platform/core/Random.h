#pragma once
// The one seedable source of every random choice in the game, so that a headless run with a
// given seed repeats exactly.

#include "platform/core/Math.h"

#include <cstdint>
#include <random>

namespace rc {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    float value01();
    // Uniform point inside the unit sphere.
    Vec3 insideUnitSphere();
    // Uniformly random orientation.
    Quat rotationUniform();

private:
    std::mt19937_64 engine_;
};

} // namespace rc
