// What leaves the tracer: collinear point removal, path bounds and the
// triangulated tight mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "Runtime/Geometry/OutlineExport.h"
#include "Tests/Runtime/Geometry/OutlineTestPixels.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Follows outlines from traced or hand-written points through collinear removal, bounds and
// triangulation, and checks the lists that come out. Hand-written paths are built by two helpers,
// while traced ones come from small filled pixel blocks run through SpriteOutlineTracer.
// Triangulations are judged mainly by vertex count, index count and covered area, since the order
// in which triangles come out is not fixed here.
OutlineVertices VerticesAt(const std::vector<Vector2f>& positions)
{
    OutlineVertices points;
    for (const Vector2f& position : positions)
        points.emplace_back(position);
    return points;
}

// The points go in after construction, so a test that needs bounds has to call ComputeBounds
// itself.
OutlinePath PathAt(const std::vector<Vector2f>& positions, int32_t sign = OutlinePath::kSignOuter)
{
    OutlinePath path(OutlineVertices{}, 64, 64, sign, 0.0f, 0.0f);
    path.GetPoints() = VerticesAt(positions);
    return path;
}

// Twice the area the triangles cover.
double CoveredArea(const std::vector<Vector2f>& vertices, const std::vector<int32_t>& indices)
{
    double area = 0.0;
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping around.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Vector2f& a = vertices[indices[i]];
        const Vector2f& b = vertices[indices[i + 1]];
        const Vector2f& c = vertices[indices[i + 2]];
        // The cross product is twice one triangle's area; its absolute value makes the winding
        // irrelevant.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    // Halving gives the plain area: a 4 x 4 square sums to 16 + 16 = 32 and returns 16.
    // Overlapping triangles would count twice.
    return area * 0.5;
}

TEST(OutlineExport, PointsNearTheSegmentBetweenTheirNeighboursGo)
{
    struct Case
    {
        // How far the second point sits from the edge between (0, 0) and (4, 0).
        float off;
        size_t left;
    };
    const Case cases[] = {{0.0f, 4}, {0.00005f, 4}, {0.001f, 5}};
    for (const Case& test : cases)
    {
        OutlineVertices points = VerticesAt({{0, 0}, {2, test.off}, {4, 0}, {4, 4}, {0, 4}});
        RemoveCollinearOutlinePoints(points);
        EXPECT_EQ(test.left, points.size()) << test.off;
    }
}

TEST(OutlineExport, TheClosingPointsAreCheckedAcrossTheSeam)
{
    // An extra point in the middle of the closing edge is the last point...
    OutlineVertices lastExtra = VerticesAt({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}});
    // (0, 2) lies between (0, 4) and the first point, so its check has to wrap around the end of
    // the list.
    RemoveCollinearOutlinePoints(lastExtra);
    EXPECT_EQ((std::vector<Vector2f>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}), PositionsOf(lastExtra));
    // ...or the first.
    OutlineVertices firstExtra = VerticesAt({{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    // Dropping the first point makes (4, 0) the new start; the order of the others stays.
    RemoveCollinearOutlinePoints(firstExtra);
    EXPECT_EQ((std::vector<Vector2f>{{4, 0}, {4, 4}, {0, 4}, {0, 0}}), PositionsOf(firstExtra));
    // A run of several collinear points goes at once.
    OutlineVertices run = VerticesAt({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 4}});
    RemoveCollinearOutlinePoints(run);
    EXPECT_EQ((std::vector<Vector2f>{{0, 0}, {4, 0}, {4, 4}}), PositionsOf(run));
}

TEST(OutlineExport, IsPointNearSegmentMeasuresToTheClampedSegment)
{
    EXPECT_TRUE(IsPointNearSegment(Vector2f(2, 0.0001f), Vector2f(0, 0), Vector2f(4, 0)));
    EXPECT_FALSE(IsPointNearSegment(Vector2f(2, 0.0002f), Vector2f(0, 0), Vector2f(4, 0)));
    // On the line through the segment but 0.001 beyond its end: the distance is taken to the end
    // point, and that exceeds the tolerance.
    EXPECT_FALSE(IsPointNearSegment(Vector2f(4.001f, 0), Vector2f(0, 0), Vector2f(4, 0)));
    EXPECT_FALSE(IsPointNearSegment(Vector2f(-0.001f, 0), Vector2f(0, 0), Vector2f(4, 0)));
}

TEST(OutlineExport, GetPathDropsCollinearPointsFromACopy)
{
    const OutlinePixels pixels = FilledOutlinePixels(6, 6);
    SpriteOutlineTracer tracer;
    tracer.Trace(pixels.rgba.data(), 6, 6, kOutlineTestThreshold, 0, 0, kOutlineSimplifyRefine, 0.0f, 0.0f);
    // Ends the test if nothing was traced, before path 0 is asked for.
    ASSERT_EQ(1, tracer.GetPathCount());
    const OutlinePath path = tracer.GetPath(0);
    EXPECT_EQ(4u, path.GetPoints().size());
    EXPECT_EQ(OutlinePath::kSignOuter, path.GetSign());
    EXPECT_EQ(36.0f, path.GetArea());
}

TEST(OutlineExport, BoundsSpanEveryPath)
{
    Rectf bounds{1, 2, 3, 4};
    // With no paths the result is false and the caller's rectangle keeps its values.
    EXPECT_FALSE(GetOutlinePathsBounds({}, bounds));
    EXPECT_EQ((Rectf{1, 2, 3, 4}), bounds);
    std::vector<OutlinePath> paths;
    paths.push_back(PathAt({{1, 2}, {5, 2}, {5, 6}}));
    paths.back().ComputeBounds();
    paths.push_back(PathAt({{3, 1}, {9, 1}, {9, 4}}));
    paths.back().ComputeBounds();
    ASSERT_TRUE(GetOutlinePathsBounds(paths, bounds));
    // The paths span x 1 to 5 and 3 to 9, y 2 to 6 and 1 to 4. Together that is x 1 to 9 and y 1
    // to 6, stored as a corner and a size of 8 by 5.
    EXPECT_EQ((Rectf{1, 1, 8, 5}), bounds);
}

TEST(OutlineExport, ASquareTriangulatesIntoTwoTriangles)
{
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    TriangulateOutlinePaths({PathAt({{0, 0}, {4, 0}, {4, 4}, {0, 4}})}, vertices, indices);
    EXPECT_EQ(4u, vertices.size());
    EXPECT_EQ(6u, indices.size());
    EXPECT_DOUBLE_EQ(16.0, CoveredArea(vertices, indices));
    // A set, because the corners may come out in any order.
    const std::set<std::pair<float, float>> corners({{vertices[0].x, vertices[0].y},
                                                     {vertices[1].x, vertices[1].y},
                                                     {vertices[2].x, vertices[2].y},
                                                     {vertices[3].x, vertices[3].y}});
    EXPECT_EQ((std::set<std::pair<float, float>>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}), corners);
}

TEST(OutlineExport, HolesAreLeftOutByTheNonZeroRule)
{
    const OutlinePixels pixels = FilledOutlinePixels(10, 10, 3, 3, 4);
    SpriteOutlineTracer tracer;
    tracer.Trace(pixels.rgba.data(), 10, 10, kOutlineTestThreshold, SpriteOutlineTracer::kKeepHolesFlag, 0,
                 kOutlineSimplifyRefine, 0.0f, 0.0f);
    ASSERT_EQ(2, tracer.GetPathCount());
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    // Both paths go in together. The hole must wind against the outer path, so that inside it the
    // windings cancel to zero and nothing is filled.
    TriangulateOutlinePaths(tracer.GetPaths(), vertices, indices);
    // The hole path runs around its 3 x 3 block of unset corners.
    EXPECT_DOUBLE_EQ(100.0 - 4.0, CoveredArea(vertices, indices));
    // Four corners of the outer path and four of the hole.
    EXPECT_EQ(8u, vertices.size());
}

TEST(OutlineExport, TessellatorVerticesMergeOnlyWhenAlmostEqual)
{
    struct Case
    {
        float gap;
        size_t vertexCount;
    };
    // Two squares side by side. At the tiny gap the two facing corner pairs merge, 8 - 2 = 6; at
    // 0.3 all eight vertices stay.
    const Case cases[] = {{0.000005f, 6}, {0.3f, 8}};
    for (const Case& test : cases)
    {
        const float x = 4.0f + test.gap;
        std::vector<Vector2f> vertices;
        std::vector<int32_t> indices;
        TriangulateOutlinePaths({PathAt({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), PathAt({{x, 0}, {8, 0}, {8, 4}, {x, 4}})},
                                vertices, indices);
        EXPECT_EQ(test.vertexCount, vertices.size()) << test.gap;
        EXPECT_EQ(12u, indices.size()) << test.gap;
        // Every x must come out whole, even where the second square starts at 4.3. The count of 8
        // shows that its vertices still stay apart from those at 4.
        for (const Vector2f& vertex : vertices)
            EXPECT_EQ(std::floor(vertex.x), vertex.x);
    }
}

TEST(OutlineExport, NoPathsLeaveTheListsAsTheyWere)
{
    // Existing contents that must survive: with no paths the lists are not even cleared.
    std::vector<Vector2f> vertices{{1, 1}};
    std::vector<int32_t> indices{7};
    TriangulateOutlinePaths({}, vertices, indices);
    EXPECT_EQ(1u, vertices.size());
    EXPECT_EQ(1u, indices.size());
}

TEST(OutlineExport, AFailedTessellationGivesNoTrianglesAndOneError)
{
    const float infinite = std::numeric_limits<float>::infinity();
    std::vector<Vector2f> vertices{{1, 1}};
    std::vector<int32_t> indices{7};
    // Has to exist before the call below, or the error would not be captured.
    LogCapture log;
    // The infinite coordinate makes the tessellation fail. Unlike the call without paths, this one
    // empties both lists, so no old triangles remain.
    TriangulateOutlinePaths({PathAt({{0, 0}, {infinite, 0}, {4, 4}, {0, 4}})}, vertices, indices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(1u, log.Count("Sprite outline triangulation failed"));
}
}  // namespace
