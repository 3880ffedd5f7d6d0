// Outline simplification: vertex budgets of both modes, push and fill costs,
// the crossing test and the clipping of outer paths to their bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Geometry/OutlinePath.h"
#include "Tests/Runtime/Geometry/OutlineTestPixels.h"

namespace
{
// A 12 x 12 block with three 3 x 2 notches cut into its bottom and top:
// 16 corners after reduction.
OutlinePixels NotchedBlock()
{
    return DrawOutlinePixels({"##...##...##", "##...##...##", "############", "############", "############",
                              "############", "############", "############", "############", "############",
                              "#####...####", "#####...####"});
}

OutlinePath PathWithPoints(const std::vector<Vector2f>& positions, int32_t sign = OutlinePath::kSignOuter)
{
    OutlinePath path(OutlineVertices{}, 16, 16, sign, 0.0f, 0.0f);
    for (const Vector2f& position : positions)
        path.GetPoints().emplace_back(position);
    return path;
}

TEST(OutlineSimplify, FourPointPathsStayAndOuterOnesAreClippedToTheirBorder)
{
    const OutlinePixels rectangle = FilledOutlinePixels(3, 2);
    OutlinePath refined = FirstTracedPath(rectangle, 1.0f);
    const std::vector<Vector2f> traced = PositionsOf(refined.GetPoints());
    refined.Simplify(kOutlineSimplifyRefine, 0.5f);
    EXPECT_EQ(traced, PositionsOf(refined.GetPoints()));

    OutlinePath removal = FirstTracedPath(rectangle, 1.0f);
    removal.Simplify(kOutlineSimplifyRemoval, 0.5f);
    ASSERT_FALSE(removal.GetPoints().empty());
    for (const OutlineVertex& point : removal.GetPoints())
    {
        const Vector2f p = point.position;
        const bool onBorder = p.x == 0.0f || p.x == 3.0f || p.y == 0.0f || p.y == 2.0f;
        EXPECT_TRUE(onBorder && p.x >= 0.0f && p.x <= 3.0f && p.y >= 0.0f && p.y <= 2.0f) << p.x << "," << p.y;
    }
}

TEST(OutlineSimplify, RemovalEndsOneVertexBelowTheTarget)
{
    struct Case
    {
        float amount;
        size_t left;
    };
    const Case cases[] = {{0.0f, 15}, {0.5f, 7}, {-3.0f, 15}};
    for (const Case& test : cases)
    {
        OutlinePath path = FirstTracedPath(NotchedBlock(), 0.0f);
        ASSERT_EQ(16u, path.GetPoints().size());
        path.Simplify(kOutlineSimplifyRemoval, test.amount);
        EXPECT_EQ(test.left, path.GetPoints().size()) << test.amount;
    }
}

TEST(OutlineSimplify, SimplifyingAgainStartsFromTheTracedPoints)
{
    OutlinePath path = FirstTracedPath(NotchedBlock(), 0.0f);
    path.Simplify(kOutlineSimplifyRefine, 1.0f);
    path.Simplify(kOutlineSimplifyRefine, 0.0f);
    EXPECT_EQ(16u, path.GetPoints().size());
}

TEST(OutlineSimplify, RefinementWithAmountOneKeepsTheFarthestFour)
{
    OutlinePath path = FirstTracedPath(NotchedBlock(), 0.0f);
    const int a = path.FarthestVertexFrom(0);
    const int b = path.FarthestVertexFrom(a);
    const Vector2f first = path.GetPoints()[a].position;
    const Vector2f second = path.GetPoints()[b].position;
    path.Simplify(kOutlineSimplifyRefine, 1.0f);
    ASSERT_EQ(4u, path.GetPoints().size());
    const std::vector<Vector2f> kept = PositionsOf(path.GetPoints());
    EXPECT_NE(std::find(kept.begin(), kept.end(), first), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), second), kept.end());
}

TEST(OutlineSimplify, FarthestVertexOnASpanWalksUpToItsEnd)
{
    const OutlinePath path = PathWithPoints({{0, 0}, {2, 0}, {4, 3}, {6, 0}, {8, 0}, {4, -5}});
    OutlineSpan span(path, 0, 4);
    EXPECT_EQ(4, span.vertexCount);
    EXPECT_EQ(2, span.farthest);
    OutlineSpan wrapping(path, 4, 1);
    EXPECT_EQ(3, wrapping.vertexCount);
    EXPECT_EQ(5, wrapping.farthest);
    OutlineSpan empty(path, 3, 3);
    EXPECT_EQ(0, empty.vertexCount);
    EXPECT_EQ(-1, empty.farthest);
}

TEST(OutlineSimplify, TurnsAndFillCostsFollowTheWinding)
{
    // Counter-clockwise square with a dent at (2, 1): the dent turns +1.
    OutlinePath path = PathWithPoints({{0, 0}, {2, 1}, {4, 0}, {4, 4}, {0, 4}});
    path.ComputeVertexTurn(1);
    path.ComputeVertexTurn(2);
    EXPECT_EQ(1, path.GetPoints()[1].turn);
    EXPECT_EQ(-1, path.GetPoints()[2].turn);
    EXPECT_TRUE(path.ComputeFillCost(1));
    EXPECT_FLOAT_EQ(4.0f, path.GetPoints()[1].removalCost);
    EXPECT_FALSE(path.ComputeFillCost(2));
    EXPECT_EQ(-1.0f, path.GetPoints()[2].removalCost);
}

TEST(OutlineSimplify, PushesNeedNormalsNeitherParallelNorPerpendicular)
{
    struct Case
    {
        const char* name;
        Vector2f previousNormal;
        Vector2f nextNormal;
        bool removable;
    };
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {"parallel", {0, -1}, {0, -1}, false},
        {"perpendicular", {0, -1}, {1, 0}, false},
        {"opposed", {0, -1}, {0, 1}, false},
        {"between", {0, -1}, {diagonal, -diagonal}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The convex corner (6, 1) between (4, 0) and (8, 3).
        OutlinePath path = PathWithPoints({{0, 0}, {4, 0}, {6, 1}, {8, 3}, {8, 8}, {0, 8}});
        path.GetPoints()[1].normal = test.previousNormal;
        path.GetPoints()[3].normal = test.nextNormal;
        EXPECT_TRUE(path.ComputePushCost(2));
        if (test.removable)
        {
            EXPECT_GE(path.GetPoints()[2].removalCost, 0.0f);
            EXPECT_NEAR(0.45f, path.GetPoints()[2].pushDistance, 0.01f);
        }
        else
        {
            EXPECT_EQ(-1.0f, path.GetPoints()[2].removalCost);
            EXPECT_EQ(0.0f, path.GetPoints()[2].pushDistance);
        }
    }
}

TEST(OutlineSimplify, SegmentCrossingSkipsSharedEndsAndParallelEdges)
{
    const OutlinePath square = PathWithPoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    struct Case
    {
        Vector2f a;
        Vector2f b;
        bool crosses;
    };
    const Case cases[] = {
        {{2, -1}, {2, 1}, true},  // through the bottom edge
        {{1, 1}, {3, 3}, false},  // inside
        {{0, 0}, {4, 4}, false},  // between corners: every edge it meets shares an end
        {{-1, 0}, {5, 0}, true},  // along the bottom edge, meeting the sides at their ends
        {{5, 5}, {6, 6}, false},  // outside
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.crosses, square.SegmentCrossesPath(test.a, test.b)) << test.a.x << "," << test.a.y;
    EXPECT_FALSE(PathWithPoints({}).SegmentCrossesPath(Vector2f(0, 0), Vector2f(1, 1)));
}

TEST(OutlineSimplify, ARemovalThatWouldCrossThePathIsRefused)
{
    struct Case
    {
        const char* name;
        float spikeTip;
        bool removed;
    };
    // The dent (4, 2) fills the triangle down to the chord y = 0; a spike
    // from the top edge reaching below the chord makes that chord cross it.
    const Case cases[] = {{"spike through the chord", -1.0f, false}, {"spike above the chord", 1.0f, true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        OutlinePath path = PathWithPoints({{0, 0},
                                           {4, 2},
                                           {8, 0},
                                           {8, 8},
                                           {4.5f, 8},
                                           {4.5f, test.spikeTip},
                                           {4.2f, test.spikeTip},
                                           {4.2f, 8},
                                           {0, 8}});
        for (OutlineVertex& vertex : path.GetPoints())
            vertex.removalCost = -1.0f;
        path.ComputeVertexTurn(1);
        ASSERT_EQ(1, path.GetPoints()[1].turn);
        ASSERT_TRUE(path.ComputeFillCost(1));
        EXPECT_EQ(test.removed, path.RemoveCheapestVertex());
        EXPECT_EQ(test.removed ? 8u : 9u, path.GetPoints().size());
        if (!test.removed)
            EXPECT_EQ(-1.0f, path.GetPoints()[1].removalCost);
        else
            EXPECT_EQ((std::vector<int32_t>{0, 1}), path.GetWorkIndices());
    }
}

// Strictly crossing edges, away from shared corners and parallel overlaps.
bool HasCrossingEdges(const OutlineVertices& points)
{
    const size_t n = points.size();
    for (size_t i = 0; n > 3 && i < n; ++i)
    {
        const Vector2f a = points[i].position;
        const Vector2f b = points[(i + 1) % n].position;
        for (size_t k = i + 2; k < n; ++k)
        {
            if ((k + 1) % n == i)
                continue;
            const Vector2f p = points[k].position;
            const Vector2f r = points[(k + 1) % n].position;
            const double den =
                static_cast<double>(b.x - a.x) * (r.y - p.y) - static_cast<double>(b.y - a.y) * (r.x - p.x);
            if (std::fabs(den) < 1e-9)
                continue;
            const double s =
                (static_cast<double>(b.x - a.x) * (a.y - p.y) - static_cast<double>(b.y - a.y) * (a.x - p.x)) / den;
            const double t =
                (static_cast<double>(a.y - p.y) * (r.x - p.x) - static_cast<double>(a.x - p.x) * (r.y - p.y)) / den;
            if (s > 1e-6 && s < 1.0 - 1e-6 && t > 1e-6 && t < 1.0 - 1e-6)
                return true;
        }
    }
    return false;
}

// Removal never lets a traced outline cross itself, however hard it is
// simplified.
TEST(OutlineSimplify, RemovalKeepsRandomOutlinesFreeOfCrossings)
{
    std::mt19937 random(3300);
    for (int round = 0; round < 30; ++round)
    {
        const int size = 12 + static_cast<int>(random() % 20);
        TracedContours contours(RandomOutlinePixels(random, size, size, 55), 1);
        while (contours.Next())
        {
            OutlinePath path(contours.points, size, size, contours.sign, contours.area, 0.0f);
            ASSERT_FALSE(HasCrossingEdges(path.GetPoints())) << "as traced, round " << round;
            path.Simplify(kOutlineSimplifyRemoval, 0.9f);
            EXPECT_FALSE(HasCrossingEdges(path.GetPoints())) << "round " << round;
        }
    }
}
}  // namespace
