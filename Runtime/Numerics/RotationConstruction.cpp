// Look rotations and from-to rotations.
#include "Runtime/Numerics/RotationConstruction.h"

#include <cmath>

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/QuaternionMatrix.h"

// Builds rotations from directions. The look functions make an orthonormal basis from a view and
// an up vector, the quaternion form by converting the matrix form's result; both report degenerate
// input by returning false. FromToRotation has no failure result: it handles nearly equal and
// nearly opposite vectors as separate cases, because its general formula divides by the squared
// cross product, which vanishes there.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    // The comparisons are written so that a NaN length fails instead of
    // passing for a valid rotation.
    const float viewLength = Magnitude(view);
    if (!(viewLength >= kZeroTolerance))
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = view / viewLength;

    // The cross product has length near 0 when up is parallel to view, which the next check turns
    // into a failure.
    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    if (!(xLength >= kZeroTolerance))
    {
        out.SetIdentity();
        return false;
    }
    x /= xLength;

    // x and z are perpendicular unit vectors, so y needs no normalising; the check only catches a
    // basis spoiled by rounding or NaN.
    const Vector3f y = Cross(z, x);
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) <= 0.000001f))
        return false;

    const Vector3f columns[3] = {x, y, z};
    for (int column = 0; column < 3; ++column)
    {
        out.Get(0, column) = columns[column].x;
        out.Get(1, column) = columns[column].y;
        out.Get(2, column) = columns[column].z;
    }
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    // A local matrix is needed because a failed look rotation may still write the identity to it.
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(view, up, rotation))
        return false;
    MatrixToQuaternion(rotation, out);
    return true;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, float out[3][3])
{
    // The cosine of the angle, provided both inputs have unit length.
    const float e = Dot(from, to);
    if (e > 0.999999f)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[r][c] = (r == c) ? 1.0f : 0.0f;
        return;
    }
    if (e < -0.999999f)
    {
        // Half a turn about an axis perpendicular to `from`.
        Vector3f u(0.0f, from.z, -from.y);
        // When `from` lies almost along x, the first candidate is nearly zero and cannot be
        // normalised, so one in the xz plane replaces it.
        if (SqrMagnitude(u) < 0.000001f)
            u = Vector3f(-from.z, 0.0f, from.x);
        u = Normalize(u);
        const Vector3f left = Cross(u, from);
        const float l[3] = {left.x, left.y, left.z};
        const float f[3] = {from.x, from.y, from.z};
        const float n[3] = {u.x, u.y, u.z};
        // Keeps `left` and reverses `from` and u, which is a half turn about `left`. For from =
        // (1, 0, 0), u is (0, 0, 1), left is (0, 1, 0) and the matrix is diag(-1, 1, -1).
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[r][c] = l[r] * l[c] - f[r] * f[c] - n[r] * n[c];
        return;
    }
    const Vector3f v = Cross(from, to);
    // Equals 1 / (1 + e) for unit vectors. Turning x onto y has e = 0, v = (0, 0, 1) and h = 1, so
    // the first column becomes (0, 1, 0).
    const float h = (1.0f - e) / Dot(v, v);
    out[0][0] = e + h * v.x * v.x;
    out[0][1] = h * v.x * v.y - v.z;
    out[0][2] = h * v.x * v.z + v.y;
    out[1][0] = h * v.x * v.y + v.z;
    out[1][1] = e + h * v.y * v.y;
    out[1][2] = h * v.y * v.z - v.x;
    out[2][0] = h * v.x * v.z - v.y;
    out[2][1] = h * v.y * v.z + v.x;
    out[2][2] = e + h * v.z * v.z;
}
