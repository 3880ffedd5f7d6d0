// Conversions between Euler angles, rotation matrices and quaternions.
#include "Runtime/Numerics/EulerAngles.h"

#include <cmath>

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/QuaternionMatrix.h"

namespace
{
// Converts rotations between Euler angles, matrices and quaternions, going from quaternion to
// angles by way of a matrix.
float WrapAngle(float angle)
{
    // The small tolerance leaves a slightly negative rounding result near 0 instead of moving it
    // to almost 2π.
    if (angle < -0.0001f)
        return angle + kTwoPI;
    if (angle > 6.2830853f)
        return angle - kTwoPI;
    return angle;
}
} // namespace

Quaternionf EulerToQuaternion(const Vector3f& radians)
{
    const Quaternionf qX(std::sin(radians.x * 0.5f), 0.0f, 0.0f, std::cos(radians.x * 0.5f));
    const Quaternionf qY(0.0f, std::sin(radians.y * 0.5f), 0.0f, std::cos(radians.y * 0.5f));
    const Quaternionf qZ(0.0f, 0.0f, std::sin(radians.z * 0.5f), std::cos(radians.z * 0.5f));
    // The rightmost factor acts first, which gives the order Z, X, Y.
    return qY * qX * qZ;
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& outRadians)
{
    const float m12 = m.Get(1, 2);
    Vector3f angles;
    bool regular = false;
    // m12 is −sin(x). Away from the poles cos(x) scales both atan2 arguments and cancels; near
    // them it vanishes, so pitches beyond about 87.4° are set to the pole itself and z is folded
    // into y.
    if (m12 > -0.999f && m12 < 0.999f)
    {
        angles = Vector3f(std::asin(-m12), std::atan2(m.Get(0, 2), m.Get(2, 2)), std::atan2(m.Get(1, 0), m.Get(1, 1)));
        regular = true;
    }
    else if (m12 <= -0.999f)
        angles = Vector3f(kHalfPI, std::atan2(m.Get(0, 1), m.Get(0, 0)), 0.0f);
    else
        angles = Vector3f(kPI + kHalfPI, std::atan2(-m.Get(0, 1), m.Get(0, 0)), 0.0f);

    outRadians = Vector3f(WrapAngle(angles.x), WrapAngle(angles.y), WrapAngle(angles.z));
    return regular;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(q, rotation);
    Vector3f radians;
    // The result is ignored because the angles are filled in at the poles as well.
    MatrixToEuler(rotation, radians);
    return radians;
}
