// Robust normalisation and orthonormalisation of 3D vectors.
#include "Runtime/Numerics/VectorNormalization.h"

#include <cmath>

#include "Runtime/Numerics/MathConstants.h"

// Turns vectors into unit vectors and builds perpendicular partners, with fallbacks for input too
// short to divide by. OrthoNormalize makes the normal unit first, removes the tangent's share
// along it, and asks OrthoNormalVectorFast for a replacement when almost nothing is left, as with
// parallel inputs. NormalizeRobust works on its own and shares only the zero tolerance.
void OrthoNormalize(Vector3f& normal, Vector3f& tangent)
{
    const float normalLength = Magnitude(normal);
    if (normalLength > kZeroTolerance)
        normal /= normalLength;
    else
        normal = Vector3f(1.0f, 0.0f, 0.0f);

    tangent -= normal * Dot(normal, tangent);
    const float tangentLength = Magnitude(tangent);
    if (tangentLength < kZeroTolerance)
        tangent = OrthoNormalVectorFast(normal);
    else
        tangent /= tangentLength;
}

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    // The limit is the square root of one half: for a unit n the two components used have squares
    // summing to about 0.5 or more, so the divisor stays well away from zero.
    if (std::fabs(n.z) > 0.70710677f)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength)
{
    float c[3] = {v.x, v.y, v.z};
    for (float& component : c)
        if (std::fabs(component) <= kZeroTolerance)
            component = 0.0f;

    const float ax = std::fabs(c[0]), ay = std::fabs(c[1]), az = std::fabs(c[2]);
    int dominant = (ay > ax) ? 1 : 0;
    if (az > (dominant == 1 ? ay : ax))
        dominant = 2;

    const float b = std::fabs(c[dominant]);
    if (b == 0.0f)
    {
        outInverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    const int other1 = (dominant + 1) % 3, other2 = (dominant + 2) % 3;
    // For (3, 4, 0) the dominant 4 gives ratios 0 and 0.75, m = 1 / sqrt(1.5625) = 0.8, the result
    // (0.6, 0.8, 0) and an inverse length of 0.8 / 4 = 0.2.
    const double a = static_cast<double>(c[other1]) / b;
    const double d = static_cast<double>(c[other2]) / b;
    const float m = static_cast<float>(1.0 / std::sqrt(a * a + d * d + 1.0));

    float result[3];
    result[dominant] = std::copysign(m, c[dominant]);
    result[other1] = (c[other1] / b) * m;
    result[other2] = (c[other2] / b) * m;
    outInverseLength = m / b;
    return Vector3f(result[0], result[1], result[2]);
}
