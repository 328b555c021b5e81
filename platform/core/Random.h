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

// A small, fast stream for the many short-lived sources that each want their own (particle
// systems): eight bytes of state instead of the 2.5 KB of the game's generator, seeded in
// constant time, so that thousands of them cost little memory. Not for the game's choices,
// which all come from Random.
class SmallRandom {
public:
    explicit SmallRandom(std::uint64_t seed = 1) : state_(seed) {}
    void seed(std::uint64_t seed) { state_ = seed; }
    // The next 64 random bits (SplitMix64).
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform float in [0, 1].
    float value01() {
        return static_cast<float>(static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0));
    }

private:
    std::uint64_t state_;
};

} // namespace rc
