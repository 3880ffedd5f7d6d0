// Quaternion ↔ rotation matrix conversions.
#include "Runtime/Numerics/QuaternionMatrix.h"

#include <cmath>

#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"

// Converts rotations between quaternions and matrices. Both matrix writers share
// WriteQuaternionRotation and differ in the column stride, 3 or 4 floats; the 4x4 reader copies
// its 3x3 block and uses the 3x3 conversion.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    WriteQuaternionRotation(q, out.m_Data, 3);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    WriteQuaternionRotation(q, out.m_Data, 4);
    out.Get(3, 0) = out.Get(3, 1) = out.Get(3, 2) = 0.0f;
    out.Get(0, 3) = out.Get(1, 3) = out.Get(2, 3) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    float q[4]; // x, y, z, w
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // Here s is 2w, and after w is stored it becomes 1 / (4w), the scale for the off-diagonal
        // differences. The identity has trace 3, so s = 2, w = 1 and the differences give 0.
        float s = std::sqrt(trace + 1.0f);
        q[3] = s * 0.5f;
        s = 0.5f / s;
        q[0] = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q[1] = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q[2] = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Start from the largest diagonal element so the square root stays well away from 0.
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        // i, j, k stay in cyclic order, which the sign of the w term below depends on.
        const int j = kNext[i];
        const int k = kNext[j];
        // Now s is twice component i. A half turn about x has diagonal (1, -1, -1): i = 0, s = 2
        // and the result is (1, 0, 0, 0).
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q[3] = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    out = Normalize(Quaternionf(q[0], q[1], q[2], q[3]));
}

void Matrix4x4ToQuaternion(const Matrix4x4f& m, Quaternionf& out)
{
    Matrix3x3f rotation;
    rotation.FromMatrix4x4(m);
    MatrixToQuaternion(rotation, out);
}
