// Vector2f: the engine's 2D point, size and anchor value (two floats).
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>

// Holds two floats with component-wise arithmetic and two kinds of equality: the operators compare
// exactly, the CompareApproximately functions allow a small difference.
struct Vector2f
{
    float x, y;

    // A plain declaration leaves both floats unset; Vector2f() with parentheses zeroes them.
    Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
    Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
};

// A virtual function, a third float or a hand-written copy constructor would fail this check.
static_assert(sizeof(Vector2f) == 8 && std::is_trivially_copyable_v<Vector2f>, "Vector2f is stored as two floats");

inline Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
inline Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
inline Vector2f operator-(const Vector2f& v) { return Vector2f(-v.x, -v.y); }
inline Vector2f operator*(const Vector2f& v, float s) { return Vector2f(v.x * s, v.y * s); }
inline Vector2f operator*(float s, const Vector2f& v) { return v * s; }
inline Vector2f operator/(const Vector2f& v, float s) { return Vector2f(v.x / s, v.y / s); }
// Exact: NaN differs from everything, itself included, and -0 equals 0.
inline bool operator==(const Vector2f& a, const Vector2f& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Vector2f& a, const Vector2f& b) { return !(a == b); }

// Equal within a millionth of the larger magnitude, or 8e-5 near zero.
inline bool CompareApproximately(float a, float b)
{
    constexpr float kRelative = 1e-6f;
    constexpr float kAbsolute = 8e-5f;
    // The two limits meet at magnitude 80: below it 8e-5 decides, while at 1000 the allowance is
    // 0.001. A difference of NaN fails the comparison, so two equal infinities don't count as
    // equal.
    return std::fabs(b - a) < std::max(kRelative * std::max(std::fabs(a), std::fabs(b)), kAbsolute);
}

// Both components equal by CompareApproximately.
inline bool CompareApproximately2(const Vector2f& a, const Vector2f& b)
{
    return CompareApproximately(a.x, b.x) && CompareApproximately(a.y, b.y);
}
