#pragma once
// A point or extent on the screen or a canvas: pixels or canvas units, origin at the top-left
// corner, +x right, +y down (the way the window delivers pointer positions).

#include <cmath>
#include <ostream>

namespace rc {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float inX, float inY) : x(inX), y(inY) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
};

// Component-wise product.
constexpr Vec2 scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

inline std::ostream& operator<<(std::ostream& os, Vec2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}

} // namespace rc
