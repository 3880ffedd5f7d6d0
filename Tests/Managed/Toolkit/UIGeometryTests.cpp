// A widget's geometry: the panel-space copy, its one normal and tangent,
// the offset, and what reaches the panel's streams.
#include <gtest/gtest.h>

#include "Managed/Engine/Quaternion.h"
#include "Managed/Toolkit/Core/UIGeometry.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

using MoxelEngine::Color32;
using MoxelEngine::Matrix4x4;
using MoxelEngine::Quaternion;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using toolkit::BetterList;
using toolkit::UIGeometry;

namespace
{

// Appends without clearing, so a second call on the same geometry doubles its vertices. Quad q
// covers x from q to q + 1 and y from -1 to 0, and puts four entries in each of the three lists.
void FillQuads(UIGeometry& geometry, int quads)
{
    for (int q = 0; q < quads; ++q)
    {
        const float x = static_cast<float>(q);
        // The corners run top right, bottom right, bottom left, top left. The tests index them in
        // that order: verts[0] of the first quad is (1, 0, 0) and verts[2] is (0, -1, 0).
        for (const Vector3& corner : {Vector3(x + 1, 0, 0), Vector3(x + 1, -1, 0), Vector3(x, -1, 0), Vector3(x, 0, 0)})
        {
            geometry.verts.Add(corner);
            geometry.uvs.Add(Vector2(corner.x, corner.y));
            geometry.cols.Add(Color32(10, 20, 30, 40));
        }
    }
}

TEST(UIGeometry, TransformedOnlyUntilARefillOfAnotherCount)
{
    UIGeometry geometry;
    // Nothing filled and nothing transformed: equal counts of zero must not pass for a finished
    // transform.
    EXPECT_FALSE(geometry.hasTransformed());
    FillQuads(geometry, 1);
    EXPECT_TRUE(geometry.hasVertices());
    EXPECT_FALSE(geometry.hasTransformed());
    geometry.ApplyTransform(Matrix4x4::identity(), false);
    EXPECT_TRUE(geometry.hasTransformed());

    // Without a Clear this makes eight vertices against four transformed ones, and that difference
    // marks the copy as stale.
    FillQuads(geometry, 1);
    EXPECT_FALSE(geometry.hasTransformed());
    geometry.Clear();
    EXPECT_FALSE(geometry.hasVertices());
    EXPECT_FALSE(geometry.hasTransformed());
}

TEST(UIGeometry, OneNormalAndTangentFollowTheRotation)
{
    struct Case
    {
        Quaternion rotation;
        Vector3 normal;
        Vector3 tangent;
    };
    // A quarter turn about z takes the tangent from +x to +y, while the normal lies on the turning
    // axis and stays.
    const Case kCases[] = {
        {Quaternion::identity(), Vector3(0, 0, -1), Vector3(1, 0, 0)},
        {Quaternion::Euler(0, 0, 90), Vector3(0, 0, -1), Vector3(0, 1, 0)},
    };
    for (const Case& c : kCases)
    {
        UIGeometry geometry;
        FillQuads(geometry, 1);
        geometry.ApplyTransform(Matrix4x4::TRS(Vector3::zero(), c.rotation, Vector3::one()), false);
        ExpectNear(c.normal, geometry.normal(), kComputedTolerance);
        ExpectNear(c.tangent, Vector3(geometry.tangent().x, geometry.tangent().y, geometry.tangent().z),
                   kComputedTolerance);
        EXPECT_EQ(-1.0f, geometry.tangent().w);
    }
}

TEST(UIGeometry, AUniformScaleMovesPositionsButKeepsUnitNormals)
{
    UIGeometry geometry;
    FillQuads(geometry, 1);
    // The corner (1, -1, 0) goes to (2, -2, 0). The directions pass through the same matrix, so
    // without normalising their length would be 2.
    geometry.ApplyTransform(Matrix4x4::Scale(Vector3(2, 2, 2)), true);
    ExpectNear(Vector3(2, 0, 0), geometry.transformedVerts()[0], kComputedTolerance);
    ExpectNear(Vector3(2, -2, 0), geometry.transformedVerts()[1], kComputedTolerance);
    EXPECT_NEAR(1.0f, geometry.normal().magnitude(), kComputedTolerance);
    EXPECT_NEAR(1.0f, Vector3(geometry.tangent().x, geometry.tangent().y, geometry.tangent().z).magnitude(),
                kComputedTolerance);
}

TEST(UIGeometry, AnEmptyFillKeepsTheOldNormal)
{
    UIGeometry geometry;
    FillQuads(geometry, 1);
    geometry.ApplyTransform(Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(0, 0, 90), Vector3::one()), false);
    geometry.Clear();
    // With vertices the identity would give the tangent (1, 0, 0); with none, the (0, 1, 0) of the
    // quarter turn remains.
    geometry.ApplyTransform(Matrix4x4::identity(), false);
    ExpectNear(Vector3(0, 1, 0), Vector3(geometry.tangent().x, geometry.tangent().y, geometry.tangent().z),
               kComputedTolerance);
}

TEST(UIGeometry, OffsetMovesTheFilledPositions)
{
    UIGeometry geometry;
    FillQuads(geometry, 1);
    // Changes the filled vertices in place, before any transform: (1, 0, 0) becomes (0.5, 0.5, 0),
    // which centres the unit quad on the origin.
    geometry.ApplyOffset(Vector3(-0.5f, 0.5f, 0));
    ExpectNear(Vector3(0.5f, 0.5f, 0), geometry.verts[0], kComputedTolerance);
    ExpectNear(Vector3(-0.5f, -0.5f, 0), geometry.verts[2], kComputedTolerance);
}

TEST(UIGeometry, WritesTransformedStreamsWithNormalsOnlyWhenAsked)
{
    UIGeometry geometry;
    FillQuads(geometry, 2);
    BetterList<Vector3> v, n;
    BetterList<Vector2> u;
    BetterList<Color32> c;
    BetterList<Vector4> t;
    // Filled but not transformed: nothing to write.
    geometry.WriteToBuffers(v, u, c, &n, &t);
    EXPECT_EQ(0, v.size);

    geometry.ApplyTransform(Matrix4x4::TRS(Vector3(5, 0, 0), Quaternion::identity(), Vector3::one()), false);
    // Null lists leave out normals and tangents; the other three streams are written all the same.
    geometry.WriteToBuffers(v, u, c, nullptr, nullptr);
    EXPECT_EQ(8, v.size);
    EXPECT_EQ(8, u.size);
    EXPECT_EQ(8, c.size);
    EXPECT_EQ(0, n.size);
    ExpectNear(Vector3(6, 0, 0), v[0], kComputedTolerance);
    EXPECT_EQ(40, c[7].a);

    geometry.WriteToBuffers(v, u, c, &n, &t);
    // Writing appends: 8 and 8 make 16 positions, while the normals begin with this second call
    // and hold 8.
    EXPECT_EQ(16, v.size);
    EXPECT_EQ(8, n.size);
    EXPECT_EQ(8, t.size);
}
}  // namespace
