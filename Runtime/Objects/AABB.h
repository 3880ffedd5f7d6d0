// Axis-aligned bounding boxes in two forms (centre and extents; minimum and
// maximum) and the operations that move them between spaces and measure
// against them.
#pragma once
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

struct Matrix4x4f;
struct Quaternionf;

struct AABB
{
    DECLARE_SERIALIZE(AABB)
    Vector3f center;
    // Half sizes, not negative for a valid box.
    Vector3f extents;
};

template <class TransferFunction>
void AABB::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(center, "m_Center");
    transfer.Transfer(extents, "m_Extent");
}

struct MinMaxAABB
{
    Vector3f min;
    Vector3f max;
};

// The box of centre and extents (0, 0, 0).
extern const AABB kZeroAABB;

// 0 for a point inside or on the box.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
// The point itself when it is inside.
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& closest, float& sqrDistance);
// Boundaries count as inside.
bool IsInsideAABB(const AABB& box, const Vector3f& point);
bool IsAABBInsideAABB(const AABB& inner, const AABB& outer);
// Corner i takes +extent on the axes whose bit is set (x bit 0, y bit 1, z bit 2).
void GetAABBCorners(const AABB& box, Vector3f corners[8]);
// The bottom face counter-clockwise from the minimum, then the top face.
void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f corners[8]);

// Through the absolute matrix: one product for the centre, one for the extents.
AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix);
// Through the eight corners.
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix);
MinMaxAABB TransformAABBSlow(const MinMaxAABB& box, const Matrix4x4f& matrix);
AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
// The rotation is taken as a unit quaternion: its conjugate is its inverse.
AABB InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
