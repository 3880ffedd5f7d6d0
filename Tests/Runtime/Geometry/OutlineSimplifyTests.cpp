// Outline simplification: vertex budgets of both modes, push and fill costs,
// the crossing test and the clipping of outer paths to their bounds, and
// removal checked against its steps taken one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <random>
#include <string>
#include <vector>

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
// Removal taken one public step at a time, each vertex found by scanning
// them all: the plain form that Simplify must match point for point, also
// where long paths find their vertices through a queue. Returns the work
// indices of the last removal, those its vertices still wait on.
std::vector<int32_t> SimplifyByScanningSteps(OutlinePath& path, float amount)
{
    std::vector<int32_t> pending;
    OutlineVertices& points = path.GetPoints();
    points = path.GetUnsimplifiedPoints();
    const int count = static_cast<int>(points.size());
    if (count >= 5)
    {
        const int target = std::max(5, static_cast<int>(static_cast<float>(count) * (1.0f - amount)));
        std::vector<int32_t> work(points.size());
        std::iota(work.begin(), work.end(), 0);
        size_t seen = path.GetWorkIndices().size();
        for (;;)
        {
            const int countBefore = static_cast<int>(points.size());
            for (int index : work)
            {
                path.ComputeVertexNormal(index);
                path.ComputeVertexTurn(index);
            }
            for (int index : work)
            {
                if (points[index].turn < 1)
                    path.ComputePushCost(index);
                else
                    path.ComputeFillCost(index);
            }
            const bool removed = path.RemoveCheapestVertex();
            // The indices this removal added, after those of earlier ones.
            const std::vector<int32_t>& added = path.GetWorkIndices();
            work.assign(added.begin() + static_cast<std::ptrdiff_t>(seen), added.end());
            seen = added.size();
            if (!removed || countBefore <= target)
                break;
        }
        pending = work;
    }
    if (path.GetSign() == OutlinePath::kSignOuter)
        path.ClipToBounds();
    return pending;
}

TEST(OutlineSimplify, RemovalMatchesItsStepsOnRaggedAndSpeckledMasks)
{
    std::mt19937 random(7474);
    size_t longestPath = 0;
    for (int round = 0; round < 16; ++round)
    {
        const bool disc = round % 4 == 0;
        const int side = disc ? 240 : 20 + static_cast<int>(random() % 40);
        const OutlinePixels pixels = disc ? RaggedDisc(random, side) : RandomOutlinePixels(random, side, side, 4);
        const float amount = std::array<float, 4>{0.0f, 0.5f, 0.75f, 0.95f}[(round + round / 4) % 4];
        TracedContours contours(pixels, round % 3 == 0 ? 0 : 1);
        while (contours.Next())
        {
            const OutlinePath traced(contours.points, side, side, contours.sign, contours.area, 1.0f);
            longestPath = std::max(longestPath, traced.GetPoints().size());
            OutlinePath simplified = traced;
            simplified.Simplify(kOutlineSimplifyRemoval, amount);
            OutlinePath stepped = traced;
            SimplifyByScanningSteps(stepped, amount);
            ASSERT_EQ(PositionsOf(stepped.GetPoints()), PositionsOf(simplified.GetPoints()))
                << "round " << round << ", " << traced.GetPoints().size() << " points";
        }
    }
    EXPECT_GE(longestPath, static_cast<size_t>(OutlinePath::kQueuedRemovalCount));
}

// Simplify leaves every field of every vertex, and the pending work, as
// the steps do: on the short paths of speckle noise (grown by the
// collider's dilation of 1, as in the tracing benchmark), on denser random
// masks whose paths reach the queue's threshold, and on ragged discs past
// it, from keeping everything down to the minimum of five points.
TEST(OutlineSimplify, RemovalLeavesEveryFieldAsItsSteps)
{
    struct Case
    {
        const char* name;
        int side;
        int percentOpaque;
        int dilation;
    };
    const Case cases[] = {
        {"speckle", 96, 3, 1},    {"speckle, undilated", 64, 8, 0}, {"dense", 48, 45, 1},
        {"half full", 40, 60, 0}, {"ragged disc", 240, 0, 1},
    };
    const float amounts[] = {0.0f, 0.3f, 0.75f, 1.0f};
    std::mt19937 random(2474);
    for (const Case& test : cases)
    {
        const OutlinePixels pixels = test.percentOpaque == 0
                                         ? RaggedDisc(random, test.side)
                                         : RandomOutlinePixels(random, test.side, test.side, test.percentOpaque);
        TracedContours contours(pixels, test.dilation);
        int pathIndex = 0;
        while (contours.Next())
        {
            const OutlinePath traced(contours.points, test.side, test.side, contours.sign, contours.area, 1.0f);
            for (float amount : amounts)
            {
                const std::string what = std::string(test.name) + ", path " + std::to_string(pathIndex) + " of " +
                                         std::to_string(traced.GetPoints().size()) + " points, amount " +
                                         std::to_string(amount);
                OutlinePath simplified = traced;
                simplified.Simplify(kOutlineSimplifyRemoval, amount);
                OutlinePath stepped = traced;
                const std::vector<int32_t> pending = SimplifyByScanningSteps(stepped, amount);
                ExpectSamePaths(stepped, simplified, what);
                EXPECT_EQ(pending, simplified.GetWorkIndices()) << what;
            }
            ++pathIndex;
        }
    }
}

// The crossing test of a polyline walks the path once for all of its
// segments; it must answer what testing each segment alone answers.
TEST(OutlineSimplify, APolylineCrossesWhereOneOfItsSegmentsDoes)
{
    std::mt19937 random(1212);
    const auto coordinate = [&] {
        return static_cast<float>(random() % 17) * 0.5f;
    };
    int crossings = 0;
    for (int round = 0; round < 400; ++round)
    {
        std::vector<Vector2f> positions;
        const int pathPoints = 3 + static_cast<int>(random() % 10);
        for (int i = 0; i < pathPoints; ++i)
            positions.emplace_back(coordinate(), coordinate());
        const OutlinePath path = PathWithPoints(positions);
        // Polylines share ends with the path now and then, as removals do.
        Vector2f polyline[OutlinePath::kMaxCrossingPolylinePoints];
        const int polylinePoints = 2 + static_cast<int>(random() % 3);
        for (int i = 0; i < polylinePoints; ++i)
            polyline[i] =
                random() % 3 == 0 ? positions[random() % positions.size()] : Vector2f(coordinate(), coordinate());
        bool anySegment = false;
        for (int i = 0; i + 1 < polylinePoints; ++i)
            anySegment |= path.SegmentCrossesPath(polyline[i], polyline[i + 1]);
        crossings += anySegment;
        ASSERT_EQ(anySegment, path.PolylineCrossesPath(polyline, polylinePoints)) << "round " << round;
    }
    EXPECT_GT(crossings, 0);
    EXPECT_LT(crossings, 400);
}

// All normals at once share each edge's normal between its two ends; they
// must be those of the vertices one at a time, to the bit.
TEST(OutlineSimplify, AllVertexNormalsAreThoseOfEachVertex)
{
    std::mt19937 random(99);
    for (int round = 0; round < 50; ++round)
    {
        std::vector<Vector2f> positions;
        const int count = 3 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            positions.emplace_back(static_cast<float>(random() % 1000) * 0.01f, static_cast<float>(random() % 4));
        OutlinePath together = PathWithPoints(positions);
        together.ComputeAllVertexNormals();
        OutlinePath single = PathWithPoints(positions);
        for (int i = 0; i < count; ++i)
            single.ComputeVertexNormal(i);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(single.GetPoints()[i].normal.x, together.GetPoints()[i].normal.x) << round << ":" << i;
            EXPECT_EQ(single.GetPoints()[i].normal.y, together.GetPoints()[i].normal.y) << round << ":" << i;
        }
    }
}

// Against a bounds edge no point lies outside of, clipping keeps every
// vertex whole and shifts the path by one point, as the walk emits it.
TEST(OutlineSimplify, ClippingWithAllPointsInsideRotatesByOnePerEdge)
{
    for (int edge : {OutlinePath::kClipMinX, OutlinePath::kClipMaxX, OutlinePath::kClipMinY, OutlinePath::kClipMaxY})
    {
        SCOPED_TRACE(edge);
        OutlinePath path = PathWithPoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}});
        path.ComputeBounds();
        for (int i = 0; i < 5; ++i)
            path.GetPoints()[i].accumulatedCost = static_cast<float>(i);
        path.ClipToBoundsEdge(edge);
        ASSERT_EQ(5u, path.GetPoints().size());
        EXPECT_EQ((std::vector<Vector2f>{{4, 0}, {4, 4}, {0, 4}, {0, 2}, {0, 0}}), PositionsOf(path.GetPoints()));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(static_cast<float>((i + 1) % 5), path.GetPoints()[i].accumulatedCost);
    }
    // All four edges in turn: shifted by four points.
    OutlinePath path = PathWithPoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}});
    path.ComputeBounds();
    path.ClipToBounds();
    EXPECT_EQ((std::vector<Vector2f>{{0, 2}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}), PositionsOf(path.GetPoints()));
}
}  // namespace
