/*
 * Does the vector and quaternion arithmetic that is too long to sit inline. Euler angles become a
 * product of three axis turns, while lookRotation and eulerAngles go through rotation matrix
 * entries. Vectors and quaternions too short to normalize become zero or the identity, which
 * callers rely on to catch degenerate input. rotateTowards measures the gap with angle() and hands
 * slerp a fraction of it.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace rc {

Vec3 Vec3::normalized() const {
    float m = magnitude();
    // Below the threshold the result is exactly zero, so angleAxis and lookRotation can test for
    // it with ==.
    return m > 1e-5f ? *this / m : Vec3::zero();
}

Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

bool nearlyEqual(Vec3 a, Vec3 b, float tolerance) {
    // Compares per axis, so the accepted region is a box rather than a sphere.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    if (n == Vec3::zero()) {
        return identity();
    }
    // A quaternion stores half the angle: 90 degrees about up gives roughly (0.707, 0, 0.707, 0).
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), n.x * s, n.y * s, n.z * s};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
           angleAxis(zDeg, Vec3::forward());
}

Quat Quat::operator*(Quat o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
    Vec3 u{x, y, z};
    // This form needs a unit quaternion; any other length would distort the vector as well as turn
    // it.
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
    float m = std::sqrt(w * w + x * x + y * y + z * z);
    if (m < 1e-8f) {
        return identity();
    }
    return {w / m, x / m, y / m, z / m};
}

// The conjugate undoes a rotation only at unit length, hence the normalizing first.
Quat Quat::inverse() const { return normalized().conjugate(); }

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) {
        return identity();
    }
    // The order matters: up (0, 1, 0) crossed with forward (0, 0, 1) gives right (1, 0, 0), and
    // swapping them would mirror the basis.
    Vec3 r = cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along up: any right axis perpendicular to f will do.
        r = cross(Vec3::forward(), f);
        // Happens when up and f both lie along Z; X is then perpendicular to f.
        if (r.sqrMagnitude() < 1e-10f) {
            r = Vec3::right();
        }
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is safely away from zero, because the others
    // are divided by it. For the identity the trace is 3, so s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.normalized();
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // Keeps a tiny negative angle from reading as almost a full turn: -0.0001 would become
    // 359.9999 and is returned as 0, while -90 gives 270.
    if (r >= 359.9995f) {
        r = 0;
    }
    return r;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of yaw(y) * pitch(x) * roll(z) through the rotation matrix.
    Quat q = normalized();
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the value just past 1, where asin would return NaN.
    float sinPitch = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // The limit corresponds to a pitch of about 89.7 degrees; beyond it both atan2 arguments for
    // yaw, and for roll, shrink towards zero.
    if (std::fabs(sinPitch) < 0.99999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole turn into yaw.
        float m01 = 2 * (q.x * q.y - q.w * q.z);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        yaw = std::atan2(-m01, m00);
        roll = 0;
    }
    return {wrap360(pitch * kRadToDeg), wrap360(yaw * kRadToDeg), wrap360(roll * kRadToDeg)};
}

float angle(Quat a, Quat b) {
    // atan2 of the relative rotation stays accurate for tiny angles, where acos of a dot
    // product near 1 loses everything to float rounding.
    Quat r = a.conjugate() * b;
    // q and -q are the same rotation, so the sign of w is dropped; the result stays within 0 to
    // 180 degrees.
    double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(r.w))) * kRadToDeg);
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) approach zero, so they are blended linearly and
    // renormalized instead of divided by it.
    if (d > 0.9995f) {
        Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
               a.z + (b.z - a.z) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}
        .normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float total = angle(from, to);
    // Avoids dividing by a zero angle below.
    if (total <= 1e-6f) {
        return to;
    }
    // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the gap stops at the
    // target, and a negative one is clamped to 0 by slerp.
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

bool nearlyEqual(Quat a, Quat b, float toleranceDegrees) { return angle(a, b) <= toleranceDegrees; }

std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, Quat q) {
    return os << "Quat(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}

} // namespace rc
