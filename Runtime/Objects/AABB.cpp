// Bounding-box measures and transformations.
#include "Runtime/Objects/AABB.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/QuaternionMatrix.h"

// Measures points and boxes against axis-aligned boxes and moves boxes between spaces.
// Transformations take one of two ways: the centre is transformed and the extents are multiplied
// by the absolute matrix, or all eight corners are transformed and bounded anew. Either way the
// result is again axis-aligned, so it encloses the turned box and may be larger than it. The
// functions share no changing state and work axis by axis through the Axis helpers, where 0 is x,
// 1 is y and any other index is z.
const AABB kZeroAABB = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

namespace
{
float& Axis(Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float Axis(const Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Each row of the 3x3 part, in absolute values, applied to the extents.
template <class Matrix>
Vector3f AbsoluteTimes(const Matrix& matrix, const Vector3f& extents)
{
    Vector3f result;
    for (int row = 0; row < 3; ++row)
    {
        // The farthest corner along an output axis is the one whose signs make every term add up,
        // hence the absolute values. A quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
        Axis(result, row) = std::fabs(matrix.Get(row, 0)) * extents.x + std::fabs(matrix.Get(row, 1)) * extents.y +
                      std::fabs(matrix.Get(row, 2)) * extents.z;
    }
    return result;
}

MinMaxAABB BoundsOfTransformedPoints(const Vector3f corners[8], const Matrix4x4f& matrix)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Starts inverted, so that the first point replaces both limits. Starting from zero would
    // wrongly keep the origin inside the bounds.
    MinMaxAABB result{Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity)};
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f point = matrix.MultiplyPoint3(corners[i]);
        for (int axis = 0; axis < 3; ++axis)
        {
            Axis(result.min, axis) = std::min(Axis(result.min, axis), Axis(point, axis));
            Axis(result.max, axis) = std::max(Axis(result.max, axis), Axis(point, axis));
        }
    }
    return result;
}

Matrix3x3f RotationMatrix(const Quaternionf& rotation)
{
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    return matrix;
}
}  // namespace

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float offset = Axis(point, axis) - Axis(box.center, axis);
        // Stays 0 while the point lies within the box on this axis, faces included. For a box at
        // the origin with extents 1 and the point (3, 0, -2), the excesses are 2, 0 and -1, and
        // the sum is 4 + 0 + 1 = 5.
        float excess = 0.0f;
        if (offset < -Axis(box.extents, axis))
            excess = offset + Axis(box.extents, axis);
        else if (offset > Axis(box.extents, axis))
            excess = offset - Axis(box.extents, axis);
        sum += excess * excess;
    }
    return sum;
}

void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& closest, float& sqrDistance)
{
    sqrDistance = SqrDistancePointAABB(point, box);
    if (sqrDistance == 0.0f)
    {
        // Copying the point avoids the rounding of subtracting the centre and adding it back.
        closest = point;
        return;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        const float offset = Axis(point, axis) - Axis(box.center, axis);
        // Clamping each axis on its own gives the nearest point: (3, 0, -2) becomes (1, 0, -1) for
        // extents 1 at the origin. Extents must not be negative, because std::clamp needs its low
        // limit not above its high one.
        Axis(closest, axis) = Axis(box.center, axis) + std::clamp(offset, -Axis(box.extents, axis), Axis(box.extents, axis));
    }
}

bool IsInsideAABB(const AABB& box, const Vector3f& point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (Axis(point, axis) < Axis(box.center, axis) - Axis(box.extents, axis) || Axis(point, axis) > Axis(box.center, axis) + Axis(box.extents, axis))
            return false;
    }
    return true;
}

bool IsAABBInsideAABB(const AABB& inner, const AABB& outer)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Strict comparisons let faces touch, so a box is inside itself. On one axis, [0, 2] lies
        // inside [-2, 2].
        if (Axis(inner.center, axis) - Axis(inner.extents, axis) < Axis(outer.center, axis) - Axis(outer.extents, axis) ||
            Axis(inner.center, axis) + Axis(inner.extents, axis) > Axis(outer.center, axis) + Axis(outer.extents, axis))
            return false;
    }
    return true;
}

void GetAABBCorners(const AABB& box, Vector3f corners[8])
{
    for (int i = 0; i < 8; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
            Axis(corners[i], axis) = Axis(box.center, axis) + ((i >> axis) & 1 ? Axis(box.extents, axis) : -Axis(box.extents, axis));
    }
}

void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f corners[8])
{
    const Vector3f& a = box.min;
    const Vector3f& b = box.max;
    // This order differs from that of GetAABBCorners: corner 2 here is at maximum x and y, there
    // at maximum y only. Code that relies on corner indices cannot swap the two.
    corners[0] = Vector3f(a.x, a.y, a.z);
    corners[1] = Vector3f(b.x, a.y, a.z);
    corners[2] = Vector3f(b.x, b.y, a.z);
    corners[3] = Vector3f(a.x, b.y, a.z);
    corners[4] = Vector3f(a.x, a.y, b.z);
    corners[5] = Vector3f(b.x, a.y, b.z);
    corners[6] = Vector3f(b.x, b.y, b.z);
    corners[7] = Vector3f(a.x, b.y, b.z);
}

AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix)
{
    // Only the centre takes the translation; extents are sizes, so just the 3x3 part acts on them.
    return AABB{matrix.MultiplyPoint3(box.center), AbsoluteTimes(matrix, box.extents)};
}

AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    const MinMaxAABB bounds = BoundsOfTransformedPoints(corners, matrix);
    // Back to centre and extents by half sum and half difference: limits -1 and 3 give centre 1
    // and extent 2.
    return AABB{(bounds.max + bounds.min) * 0.5f, (bounds.max - bounds.min) * 0.5f};
}

MinMaxAABB TransformAABBSlow(const MinMaxAABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    GetMinMaxAABBCorners(box, corners);
    // Bounding does not depend on the order of the corners, so either corner function would serve.
    return BoundsOfTransformedPoints(corners, matrix);
}

AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    const Matrix3x3f matrix = RotationMatrix(rotation);
    // Rotates about the origin first and then moves by the position; the inverse below depends on
    // this order.
    return AABB{matrix.MultiplyVector3(box.center) + position, AbsoluteTimes(matrix, box.extents)};
}

AABB InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    const Matrix3x3f matrix = RotationMatrix(Conjugate(rotation));
    // Undoes the steps in reverse: the position is taken off before the rotation is undone. A
    // round trip need not restore the box: with 45 degrees about z, extents (1, 1, 1) grow to
    // about (1.41, 1.41, 1) and then to (2, 2, 1).
    return AABB{matrix.MultiplyVector3(box.center - position), AbsoluteTimes(matrix, box.extents)};
}
