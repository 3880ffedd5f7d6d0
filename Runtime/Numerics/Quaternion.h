// Quaternionf: rotation quaternions (x, y, z, w), their Hamilton product and
// the interpolation and distance functions built on them.
#pragma once

#include <cmath>
#include <type_traits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Numerics/Vector3.h"

struct Quaternionf
{
    float x, y, z, w;

    Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static constexpr Quaternionf Identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }
};

static_assert(sizeof(Quaternionf) == 16 && std::is_trivially_copyable_v<Quaternionf> &&
                  std::is_standard_layout_v<Quaternionf>,
              "Quaternionf is stored as four floats x, y, z, w");

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Quaternionf operator-(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, -q.w); }
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }
inline bool operator==(const Quaternionf& a, const Quaternionf& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool operator!=(const Quaternionf& a, const Quaternionf& b) { return !(a == b); }

// Hamilton product: a·b rotates by b first, then by a.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
// Whether Dot(a - b, a - b) or Dot(a + b, a + b) is at most the bound, that
// is whether a is b's rotation within that squared distance (q and -q are one
// rotation). Both sums are formed side by side where SSE2 is there, term by
// term in Dot's order, so that the answer is the same as Dot's.
inline bool IsSameRotationWithin(const Quaternionf& a, const Quaternionf& b, float squaredDistance)
{
#if defined(__SSE2__)
    const __m128 va = _mm_loadu_ps(&a.x);
    const __m128 vb = _mm_loadu_ps(&b.x);
    const __m128 difference = _mm_sub_ps(va, vb);
    const __m128 opposite = _mm_add_ps(va, vb);
    const __m128 d = _mm_mul_ps(difference, difference);
    const __m128 o = _mm_mul_ps(opposite, opposite);
    // Lanes 0 and 1 carry the two sums: the x and y terms, then z, then w.
    const __m128 xy = _mm_unpacklo_ps(d, o);
    const __m128 zw = _mm_unpackhi_ps(d, o);
    __m128 sums = _mm_add_ps(xy, _mm_movehl_ps(xy, xy));
    sums = _mm_add_ps(sums, zw);
    sums = _mm_add_ps(sums, _mm_movehl_ps(zw, zw));
    return (_mm_movemask_ps(_mm_cmple_ps(sums, _mm_set1_ps(squaredDistance))) & 3) != 0;
#else
    const Quaternionf difference = a - b;
    const Quaternionf opposite = a + b;
    return Dot(difference, difference) <= squaredDistance || Dot(opposite, opposite) <= squaredDistance;
#endif
}
// The caller guarantees a non-zero length; NormalizeSafe accepts any input.
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
// Lengths below 1e-5 give the identity: such values carry no usable rotation.
Quaternionf NormalizeSafe(const Quaternionf& q);

// q·v·q⁻¹ for a unit quaternion.
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

// Along the shortest arc; t is not clamped. Nearly equal inputs (dot ≥ 0.95)
// blend linearly and renormalise; otherwise the result is not renormalised.
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t);
// The rotation angle in radians between two unit quaternions, in [0, π].
float QuaternionAngularDistance(const Quaternionf& q1, const Quaternionf& q2);
// The same angle under the name the physics and navigation code use.
inline float QuaternionAngle(const Quaternionf& q1, const Quaternionf& q2) { return QuaternionAngularDistance(q1, q2); }
