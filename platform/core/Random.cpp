#include "platform/core/Random.h"

#include <cmath>

namespace rc {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Our own mapping instead of std::uniform_int_distribution, whose output differs
    // between standard libraries: the trace must not change with the toolchain.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return minInclusive + static_cast<int>(engine_() % span);
}

float Random::value01() {
    return static_cast<float>(static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0));
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value01();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Quat Random::rotationUniform() {
    // Shoemake's method: uniform over SO(3).
    float u1 = value01(), u2 = value01(), u3 = value01();
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    float t2 = 2 * kPi * u2, t3 = 2 * kPi * u3;
    return Quat{b * std::cos(t3), a * std::sin(t2), a * std::cos(t2), b * std::sin(t3)}.normalized();
}

} // namespace rc
