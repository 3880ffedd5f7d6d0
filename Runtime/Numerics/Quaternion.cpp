// Quaternion normalisation, vector rotation, interpolation and distance.
#include "Runtime/Numerics/Quaternion.h"

#include <algorithm>

#include "Runtime/Numerics/MathConstants.h"

// Normalises, rotates with, blends and compares quaternions. The blend and the distance both allow
// for q and -q being the same rotation, and both expect unit inputs.
Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = Magnitude(q);
    // Negated so that a NaN length also gives the identity.
    if (!(length >= kZeroTolerance))
        return Quaternionf::Identity();
    return q / length;
}

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    // Expanded q·(v, 0)·q* with t = 2 (q.xyz × v): v + w t + q.xyz × t.
    const Vector3f axis(q.x, q.y, q.z);
    const Vector3f t = 2.0f * Cross(axis, v);
    return v + q.w * t + Cross(axis, t);
}

Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
    Quaternionf target = q2;
    float d = Dot(q1, q2);
    // Negating one end switches to the shorter arc without changing its rotation.
    if (d < 0.0f)
    {
        target = -target;
        d = -d;
    }
    // Below 0.95 sin(angle) is at least about 0.31, so the division is well conditioned.
    if (d < 0.95f)
    {
        const float angle = std::acos(d);
        return (q1 * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / std::sin(angle);
    }
    return Normalize(q1 + (target - q1) * t);
}

float QuaternionAngularDistance(const Quaternionf& q1, const Quaternionf& q2)
{
    // Rounding can push the dot of equal quaternions above 1, where acos would return NaN.
    return 2.0f * std::acos(std::min(std::fabs(Dot(q1, q2)), 1.0f));
}
