// Bounding boxes: distances, containment, corners and the transformations,
// the absolute-matrix forms against the corner forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Checks the box functions against values worked out by hand and against each other. AABB holds a
// centre and half sizes, so this box runs from -1 to 1 on each axis, while MinMaxAABB holds two
// opposite corners. The transform tests compare the fast forms, which work on centre and extents,
// with the form that moves the corners, and then check a round trip and a matrix that collapses
// the box. The last test fixes the order of the stored fields.
const AABB kUnitBox = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)};

// Takes the actual value first. The default tolerance suits expected values written with four
// decimals, such as 1.4142.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Quaternionf RotationAboutZ(float degrees)
{
    // A quaternion holds half the angle, hence 360 and not 180: 90 degrees gives 0.7854 radians,
    // with sine and cosine both 0.7071.
    const float half = degrees * 3.14159265f / 360.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

Matrix4x4f MatrixOf(const Quaternionf& rotation, const Vector3f& translation)
{
    Matrix4x4f matrix;
    QuaternionToMatrix4x4(rotation, matrix);
    // The translation goes into the last column, after the rotation has been written so that it is
    // not overwritten.
    matrix.Get(0, 3) = translation.x;
    matrix.Get(1, 3) = translation.y;
    matrix.Get(2, 3) = translation.z;
    return matrix;
}
}  // namespace

TEST(AABBMeasures, DistancesAndContainment)
{
    const Vector3f outside(4.0f, 5.0f, 0.0f);  // 3 beyond +x, 4 beyond +y
    // The distance is squared: 3 * 3 + 4 * 4 = 25. ClosestPointOnAABB reports the squared value as
    // well.
    EXPECT_FLOAT_EQ(SqrDistancePointAABB(outside, kUnitBox), 25.0f);
    Vector3f closest;
    float distance = 0.0f;
    ClosestPointOnAABB(outside, kUnitBox, closest, distance);
    EXPECT_FLOAT_EQ(distance, 25.0f);
    EXPECT_EQ(closest, Vector3f(1.0f, 1.0f, 0.0f));

    // Points on a face count as inside, at distance 0 and as their own closest point. In the same
    // way a box lies inside itself.
    const Vector3f onFace(1.0f, 0.5f, -0.5f);
    EXPECT_TRUE(IsInsideAABB(kUnitBox, onFace));
    EXPECT_FLOAT_EQ(SqrDistancePointAABB(onFace, kUnitBox), 0.0f);
    ClosestPointOnAABB(onFace, kUnitBox, closest, distance);
    EXPECT_EQ(closest, onFace);
    EXPECT_FALSE(IsInsideAABB(kUnitBox, Vector3f(1.01f, 0.0f, 0.0f)));

    EXPECT_TRUE(IsAABBInsideAABB(kUnitBox, kUnitBox));
    EXPECT_FALSE(IsAABBInsideAABB(AABB{Vector3f(0.5f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)}, kUnitBox));
}

TEST(AABBMeasures, CornerOrders)
{
    Vector3f corners[8];
    GetAABBCorners(AABB{Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 1.0f, 1.0f)}, corners);
    // Bit 0 of the index selects the high x side: 6 is binary 110, which gives low x with high y
    // and z.
    EXPECT_EQ(corners[0], Vector3f(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(corners[1], Vector3f(2.0f, 1.0f, 2.0f));
    EXPECT_EQ(corners[6], Vector3f(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(corners[7], Vector3f(2.0f, 3.0f, 4.0f));

    GetMinMaxAABBCorners(MinMaxAABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)}, corners);
    // This order is different: index 3 has low x here but would have high x above, so indices of
    // the two functions must not be mixed.
    EXPECT_EQ(corners[2], Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(corners[3], Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(corners[7], Vector3f(0.0f, 1.0f, 1.0f));
}

TEST(AABBTransforms, AbsoluteMatrixAndCornerFormsAgree)
{
    const AABB flat = {Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 0.0f)};
    const Matrix4x4f matrix = MatrixOf(RotationAboutZ(45.0f), Vector3f(0.0f, 0.0f, 5.0f));
    const AABB fast = TransformAABB(flat, matrix);
    const AABB corners = TransformAABBByCorners(flat, matrix);
    // Both axes feed into x and y: 1 * 0.7071 + 1 * 0.7071 = 1.4142. The zero extent along z stays
    // zero, so a flat box stays flat.
    ExpectNear(fast.extents, Vector3f(1.4142f, 1.4142f, 0.0f));
    ExpectNear(fast.center, Vector3f(0.7071f, 0.7071f, 5.0f));
    ExpectNear(corners.extents, fast.extents);
    ExpectNear(corners.center, fast.center);

    const AABB byRotation = TransformAABBByPositionRotation(flat, Vector3f(0.0f, 0.0f, 5.0f), RotationAboutZ(45.0f));
    ExpectNear(byRotation.center, fast.center);
    ExpectNear(byRotation.extents, fast.extents);
}

TEST(AABBTransforms, TheInverseUndoesTheCentre)
{
    const AABB box = {Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 2.0f, 0.5f)};
    const Vector3f position(4.0f, -1.0f, 2.0f);
    for (float degrees : {30.0f, 90.0f})
    {
        const Quaternionf rotation = RotationAboutZ(degrees);
        const AABB back = InverseTransformAABBByPositionRotation(
            TransformAABBByPositionRotation(box, position, rotation), position, rotation);
        ExpectNear(back.center, box.center);
        // At 90 degrees the extents just swap axes and swap back. At 30 degrees each step encloses
        // a tilted box and grows: x goes from 1 to 0.866 * 1 + 0.5 * 2 = 1.866, and after the way
        // back to about 2.73.
        if (degrees == 90.0f)
            ExpectNear(back.extents, box.extents);
        else
            EXPECT_GT(back.extents.x, box.extents.x);
    }
}

TEST(AABBTransforms, AllCornersOnOnePointGiveAZeroBox)
{
    Matrix4x4f collapse;
    for (int i = 0; i < 16; ++i)
        collapse.m_Data[i] = 0.0f;
    // With the other entries zero, each corner lands on (7, 0, 0), so min and max must be equal.
    // The 1 in the last row keeps w at 1.
    collapse.Get(0, 3) = 7.0f;
    collapse.Get(3, 3) = 1.0f;
    const MinMaxAABB result = TransformAABBSlow(MinMaxAABB{Vector3f(-1, -1, -1), Vector3f(1, 1, 1)}, collapse);
    EXPECT_EQ(result.min, Vector3f(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(result.max, Vector3f(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(kZeroAABB.extents, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(AABBStoredForm, CentreThenExtents)
{
    AABB box = {Vector3f(1.0f, 2.0f, 3.0f), Vector3f(4.0f, 5.0f, 6.0f)};
    TypeTree tree;
    GenerateTypeTree(box, tree, 0);
    std::vector<std::string> names;
    // Walks the children in stored order. The expected names are those of the stored form, which
    // differ from the members center and extents.
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        names.push_back(child.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"m_Center", "m_Extent"}));
}
