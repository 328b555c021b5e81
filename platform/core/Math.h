#pragma once
// Vectors and rotations in the game's world conventions: +Y up, +Z forward, +X right
// (left-handed), angles in degrees at every interface. Euler angles (x, y, z) compose as
// yaw(y) * pitch(x) * roll(z): roll about Z first, then pitch about X, then yaw about Y.

#include <cmath>
#include <ostream>

namespace rc {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector along this one; the zero vector stays zero.
    Vec3 normalized() const;
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
// Linear interpolation with t clamped to [0, 1].
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
bool nearlyEqual(Vec3 a, Vec3 b, float tolerance = 1e-4f);

// Unit quaternion (w, x, y, z). Multiplication composes right to left: (a * b) * v == a * (b * v).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    constexpr Quat() = default;
    constexpr Quat(float inW, float inX, float inY, float inZ) : w(inW), x(inX), y(inY), z(inZ) {}

    static constexpr Quat identity() { return {1, 0, 0, 0}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    // q = yaw(y) * pitch(x) * roll(z), all in degrees.
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    // Turns +Z onto forward with the given up; a zero forward gives the identity.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;

    Quat conjugate() const { return {w, -x, -y, -z}; }
    Quat inverse() const;
    Quat normalized() const;
    // Euler angles in degrees, each in [0, 360), matching euler() on the way back.
    Vec3 eulerAngles() const;
};

// The angle in degrees between two rotations.
float angle(Quat a, Quat b);
// Rotates from towards to by at most maxDegrees.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Spherical interpolation, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
bool nearlyEqual(Quat a, Quat b, float toleranceDegrees = 1e-2f);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

std::ostream& operator<<(std::ostream& os, Vec3 v);
std::ostream& operator<<(std::ostream& os, Quat q);

} // namespace rc
