// Tracing sprite outlines: the masks, contour following, region erasing,
// corner reduction with the outward offset, hole handling, the order of
// paths, automatic simplification and the final snapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Geometry/OutlineMath.h"
#include "Runtime/Geometry/SpriteOutlineTracer.h"
#include "Tests/Runtime/Geometry/OutlineTestPixels.h"

namespace
{
// Works upwards from the bit mask to whole traces: small drawn blocks have answers worked out by
// hand, and random masks are checked against a plainer route to the same result. TraceOf runs all
// steps in one call, while TracedContours hands out one contour at a time and FirstTracedPath
// turns the first into a path. Finding a contour erases it from the tracer's work mask, so
// contours come in one fixed order and a tracer has to be copied beforehand if its mask is still
// needed. The random generators have fixed seeds, so a failure repeats.
constexpr float kDiagonalOffset = 0.70710677f;
constexpr float kOffsetTolerance = 1e-5f;

// Returns the whole tracer, so callers can read its paths or go on calling it. A flags value of 1
// keeps holes, and an amount of -1 selects automatic simplification, as the hole cases below show.
SpriteOutlineTracer TraceOf(const OutlinePixels& pixels, int flags, int dilation, int mode, float amount, float offset)
{
    SpriteOutlineTracer tracer;
    tracer.Trace(pixels.rgba.data(), pixels.width, pixels.height, kOutlineTestThreshold, flags, dilation, mode, amount,
                 offset);
    return tracer;
}

TEST(OutlineBitmap, ReadsOutsideAsClearAndIgnoresWritesThere)
{
    OutlineBitmap bitmap(3, 2);
    bitmap.Set(2, 1);
    bitmap.Toggle(-1, 0);
    // x = 3 is one past the end of row 0. Without a range check the write could reach a bit that
    // belongs to no cell or to another row.
    bitmap.Toggle(3, 0);
    bitmap.Clear(0, 2);
    EXPECT_TRUE(bitmap.Get(2, 1));
    EXPECT_FALSE(bitmap.Get(3, 1));
    EXPECT_FALSE(bitmap.Get(-1, 0));
    EXPECT_FALSE(bitmap.Get(0, 2));
    bitmap.Toggle(2, 1);
    EXPECT_FALSE(bitmap.Get(2, 1));
}

// A span flips the cells of its row from its start up to its end, those
// inside the mask; the rows around it stay as they were.
TEST(OutlineBitmap, ToggledSpansFlipTheirCellsInsideTheMask)
{
    struct Case
    {
        int from;
        int to;
        int y;
        // Row 1 after the call, or nullptr where y lies outside the two rows and row 1 must stay
        // as it was set.
        const char* row;
    };
    // In the first case cells 2, 3 and 4 flip: '.', '#', '.' become '#', '.', '#', and cell 5
    // stays because the end is exclusive. Starts below 0 and ends past 7 are cut to the row, and a
    // span whose end is not after its start flips nothing.
    const Case cases[] = {
        {2, 5, 1, "###.#.#" /* against the row "##.#..#" */},
        {-3, 2, 1, "...#..#"},
        {5, 40, 1, "##.#.#."},
        {4, 4, 1, "##.#..#"},
        {6, 2, 1, "##.#..#"},
        {0, 7, 2, nullptr},
        {0, 7, -1, nullptr},
    };
    for (const Case& test : cases)
    {
        OutlineBitmap bitmap(7, 2);
        for (int x : {0, 1, 3, 6})
            bitmap.Set(x, 1);
        bitmap.ToggleSpan(test.from, test.to, test.y);
        const char* row = test.row != nullptr ? test.row : "##.#..#";
        for (int x = 0; x < 7; ++x)
        {
            EXPECT_EQ(row[x] == '#', bitmap.Get(x, 1)) << test.from << ".." << test.to << " at " << x;
            // Row 0 must stay clear even for y = -1 and y = 2, where a wrong row offset could
            // spill into it.
            EXPECT_FALSE(bitmap.Get(x, 0)) << test.from << ".." << test.to << " at " << x;
        }
    }
}

TEST(OutlineBitmap, DistanceFieldIsCityBlockAndDilationGrowsADiamond)
{
    OutlineBitmap bitmap(5, 5);
    bitmap.Set(2, 2);
    std::vector<int> distances;
    bitmap.ComputeDistanceField(distances);
    // Distances are stored row by row, at x + y * width. The count is of horizontal and vertical
    // steps, so the diagonal neighbour (1, 1) is 2 away and the corner (0, 0) is 2 + 2 = 4.
    EXPECT_EQ(0, distances[2 + 2 * 5]);
    EXPECT_EQ(1, distances[2 + 1 * 5]);
    EXPECT_EQ(2, distances[1 + 1 * 5]);
    EXPECT_EQ(4, distances[0 + 0 * 5]);

    // Growing by 1 sets the cells at distance 0 or 1, which is a plus of five cells; the diagonal
    // neighbours at distance 2 stay clear.
    bitmap.Dilate(1);
    const char* expected[] = {".....", "..#..", ".###.", "..#..", "....."};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(expected[y][x] == '#', bitmap.Get(x, y)) << x << "," << y;
}

// Small distances grow the mask a step at a time on whole words; the cells
// set must be those of the distance field, at widths across word edges and
// up to the distance where the field takes over.
TEST(OutlineBitmap, SteppedDilationSetsTheCellsOfTheDistanceField)
{
    std::mt19937 random(11);
    for (int width : {1, 5, 31, 32, 33, 70})
        for (int distance : {1, 2, 3, 8, 9})
        {
            OutlineBitmap bitmap(width, 9);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < width; ++x)
                    if (random() % 17 == 0)
                        bitmap.Set(x, y);
            std::vector<int> distances;
            // The field has to be taken before Dilate, which changes the mask it is measured from.
            // A mask may come out empty at width 1; its distances are then 1 + 9 = 10, above the
            // largest step of 9, so the comparison expects no cell to be set.
            bitmap.ComputeDistanceField(distances);
            bitmap.Dilate(distance);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(distances[x + y * width] <= distance, bitmap.Get(x, y))
                        << "width " << width << " distance " << distance << " at " << x << "," << y;
        }
}

TEST(OutlineBitmap, EmptyDistanceFieldIsCappedAtWidthPlusHeight)
{
    OutlineBitmap bitmap(3, 2);
    std::vector<int> distances;
    bitmap.ComputeDistanceField(distances);
    // 3 + 2 = 5 cannot be mistaken for a real distance, since the farthest two cells of a 3 x 2
    // mask are 2 + 1 = 3 steps apart.
    for (int distance : distances)
        EXPECT_EQ(5, distance);
}

TEST(OutlineBitmap, CornerMaskSetsTheFourCornersOfEachPixelAboveTheThreshold)
{
    OutlinePixels pixels = DrawOutlinePixels({"#..", "..."});
    // Byte 2 * 4 + 3 = 11 is the alpha of pixel (2, 0). At exactly 128 it must count as
    // transparent.
    pixels.rgba[2 * 4 + 3] = kOutlineTestThreshold;  // not above it
    const OutlineBitmap corners =
        OutlineBitmap::FromAlpha(pixels.rgba.data(), pixels.width, pixels.height, kOutlineTestThreshold, 0);
    ASSERT_EQ(4, corners.GetWidth());
    ASSERT_EQ(3, corners.GetHeight());
    int set = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            set += corners.Get(x, y) ? 1 : 0;
    // Pixel (0, 0) alone is solid, giving corners (0, 0), (1, 0), (0, 1) and (1, 1). Corner (2, 0)
    // touches only pixels (1, 0) and (2, 0), so it would be set if the threshold itself counted as
    // solid.
    EXPECT_EQ(4, set);
    EXPECT_TRUE(corners.Get(1, 1));
    EXPECT_FALSE(corners.Get(2, 0));
}

// The corner mask of random alphas is the one each pixel's own test gives,
// on rows whose pixels fill whole blocks of 16, leave some over or are
// shorter than one, for thresholds inside and outside the alpha range.
TEST(OutlineBitmap, CornerMaskOfRandomAlphasFollowsEachPixelsTest)
{
    std::mt19937 random(16);
    for (int width : {1, 15, 16, 17, 32, 33, 47, 64})
        for (int threshold : {-40000, -300, -1, 0, 1, 127, 254, 255, 999, 70000})
        {
            const int height = 3;
            std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
            for (uint8_t& byte : rgba)
                byte = static_cast<uint8_t>(random());
            // Alphas right at and beside the threshold, where it lies in range.
            for (size_t i = 3; i < rgba.size() && threshold >= 0 && threshold <= 255; i += 12)
                rgba[i] = static_cast<uint8_t>(std::clamp(threshold + static_cast<int>(random() % 3) - 1, 0, 255));
            const OutlineBitmap corners = OutlineBitmap::FromAlpha(rgba.data(), width, height, threshold, 0);
            // Pixels outside the block count as transparent, so a corner on the rim depends only
            // on the pixels that exist. The alpha is compared as an int, which keeps thresholds
            // outside 0 to 255 exact.
            const auto solid = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < width && y < height &&
                       rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] > threshold;
            };
            // Both loops include their upper limit because there is one more corner than pixels
            // along each side.
            for (int y = 0; y <= height; ++y)
                for (int x = 0; x <= width; ++x)
                    ASSERT_EQ(solid(x, y) || solid(x - 1, y) || solid(x, y - 1) || solid(x - 1, y - 1),
                              corners.Get(x, y))
                        << "width " << width << " threshold " << threshold << " at " << x << "," << y;
        }
}

// The 3 x 3 block around a cell holds the nine cells' bits, also where the
// block reaches over the mask's sides or a word boundary, and around cells
// outside the mask.
TEST(OutlineBitmap, BlocksAroundACellHoldItsNineNeighbours)
{
    std::mt19937 random(33);
    for (int width : {1, 2, 3, 31, 32, 33, 65})
    {
        OutlineBitmap bitmap(width, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < width; ++x)
                if (random() % 2 == 0)
                    bitmap.Set(x, y);
        // The range reaches two cells beyond each side. At x = -2 the block covers columns -3 to
        // -1, all outside, and must be 0; at x = -1 its last column is column 0 of the mask.
        for (int y = -2; y <= 5; ++y)
            for (int x = -2; x <= width + 1; ++x)
            {
                uint32_t expected = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        expected |= (bitmap.Get(x + dx, y + dy) ? 1u : 0u) << ((dy + 1) * 3 + dx + 1);
                ASSERT_EQ(expected, bitmap.GetBlock3x3(x, y)) << "width " << width << " at " << x << "," << y;
            }
    }
}

TEST(SpriteOutlineTracer, TransparentPixelsAndASinglePixelGiveNoPath)
{
    // The hole of 4 clears the entire 4 x 4 block, so no corner is set at all.
    EXPECT_EQ(0, TraceOf(FilledOutlinePixels(4, 4, 0, 0, 4), 1, 0, kOutlineSimplifyRemoval, 0.0f, 1.0f).GetPathCount());
    EXPECT_EQ(
        0, TraceOf(DrawOutlinePixels({"...", ".#.", "..."}), 1, 0, kOutlineSimplifyRemoval, 0.0f, 1.0f).GetPathCount());
}

TEST(SpriteOutlineTracer, ADilatedPixelTracesTheOctagonOfAreaSeven)
{
    TracedContours contours(DrawOutlinePixels({"...", ".#.", "..."}), 1);
    ASSERT_TRUE(contours.Next());
    EXPECT_EQ(OutlinePath::kSignOuter, contours.sign);
    // The pixel sets the corners (1, 1) to (2, 2), and growing by 1 gives a 4 x 4 block of corners
    // without its own four. The contour encloses 3 * 3 = 9 less four triangles of 0.5, which is 7.
    EXPECT_FLOAT_EQ(7.0f, contours.area);
    EXPECT_EQ((std::vector<Vector2f>{{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}}),
              PositionsOf(contours.points));
}

TEST(SpriteOutlineTracer, TheRectangleTracesTenCornersAndReducesToFourOffsetOutwards)
{
    const OutlinePixels pixels = FilledOutlinePixels(3, 2);
    TracedContours contours(pixels);
    ASSERT_TRUE(contours.Next());
    // The 3 x 2 pixels set 4 x 3 = 12 corners, of which two lie inside; the contour visits the
    // other ten, including those in the middle of straight sides.
    EXPECT_EQ(10u, contours.points.size());
    EXPECT_EQ(OutlinePath::kSignOuter, contours.sign);
    EXPECT_FLOAT_EQ(6.0f, contours.area);
    EXPECT_FALSE(contours.Next());

    const OutlinePath reduced = FirstTracedPath(pixels, 0.0f);
    // Reduction drops the points along straight sides. The loop keeps its direction, but its list
    // begins at (3, 0), so the comparison depends on the starting point as well.
    EXPECT_EQ((std::vector<Vector2f>{{3, 0}, {3, 2}, {0, 2}, {0, 0}}), PositionsOf(reduced.GetPoints()));

    const OutlinePath offset = FirstTracedPath(pixels, 1.0f);
    // At a right angle the unit normal points along the diagonal with 0.7071 on either axis, so an
    // offset of 1 moves (3, 0) to (3.7071, -0.7071).
    const Vector2f expected[] = {{3.0f + kDiagonalOffset, -kDiagonalOffset},
                                 {3.0f + kDiagonalOffset, 2.0f + kDiagonalOffset},
                                 {-kDiagonalOffset, 2.0f + kDiagonalOffset},
                                 {-kDiagonalOffset, -kDiagonalOffset}};
    ASSERT_EQ(4u, offset.GetPoints().size());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(expected[i].x, offset.GetPoints()[i].position.x, kOffsetTolerance) << i;
        EXPECT_NEAR(expected[i].y, offset.GetPoints()[i].position.y, kOffsetTolerance) << i;
    }
    // Simplify has not been called, so the current points still equal the list kept from before
    // simplification.
    EXPECT_EQ(PositionsOf(offset.GetPoints()), PositionsOf(offset.GetUnsimplifiedPoints()));
    // The bounds stay inside the traced rectangle.
    EXPECT_EQ(0.0f, offset.GetMinX());
    EXPECT_EQ(3.0f, offset.GetMaxX());
    EXPECT_EQ(0.0f, offset.GetMinY());
    EXPECT_EQ(2.0f, offset.GetMaxY());
}

TEST(SpriteOutlineTracer, HolesFollowTheirOuterPathWhenKept)
{
    struct Case
    {
        const char* name;
        int hole;
        int flags;
        float amount;
        size_t paths;
    };
    // A hole of h pixels leaves (h - 1) x (h - 1) unset corners, because the solid pixels around
    // it set the corners on its edge. For h = 3 that is 2 x 2 corners, whose contour encloses an
    // area of just 1, and no path comes of it.
    const Case cases[] = {
        {"holes not asked for", 4, 0, 0.0f, 1},
        {"a 4 x 4 hole kept", 4, 1, 0.0f, 2},
        {"a 3 x 3 hole is too small", 3, 1, 0.0f, 1},
        {"automatic mode drops a hole under a quarter", 4, 1, -1.0f, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const int at = (10 - test.hole) / 2;
        const SpriteOutlineTracer tracer = TraceOf(FilledOutlinePixels(10, 10, at, at, test.hole), test.flags, 0,
                                                   kOutlineSimplifyRemoval, test.amount, 1.0f);
        // The count is asserted because the lines below index the list; going on after a mismatch
        // could read past its end.
        ASSERT_EQ(test.paths, tracer.GetPaths().size());
        EXPECT_EQ(OutlinePath::kSignOuter, tracer.GetPaths()[0].GetSign());
        EXPECT_FLOAT_EQ(100.0f, tracer.GetPaths()[0].GetArea());
        if (test.paths == 2)
        {
            EXPECT_EQ(OutlinePath::kSignHole, tracer.GetPaths()[1].GetSign());
            // The 4 x 4 hole measures 4, not 16: its contour runs through the unset corners 4 to 6
            // on both axes, a square of side 2. The area is reported as positive and the sign
            // tells that it is a hole.
            EXPECT_FLOAT_EQ(4.0f, tracer.GetPaths()[1].GetArea());
        }
    }
}

TEST(SpriteOutlineTracer, AHolePathRunsWithNegativeArea)
{
    TracedContours contours(FilledOutlinePixels(10, 10, 3, 3, 4));
    ASSERT_TRUE(contours.Next());
    // The first contour is the outer one; the hole comes second, even though nobody asked for
    // holes to be kept, since that choice belongs to Trace.
    ASSERT_TRUE(contours.Next());
    EXPECT_EQ(OutlinePath::kSignHole, contours.sign);
    const OutlineVertices& points = contours.points;
    float signedArea = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f& a = points[i].position;
        const Vector2f& b = points[(i + 1) % points.size()].position;
        // Half the cross product of neighbouring points, summed round the loop, gives the area
        // with the direction of travel as its sign. The modulo above closes the loop from the last
        // point to the first.
        signedArea += (a.x * b.y - a.y * b.x) * 0.5f;
    }
    EXPECT_FLOAT_EQ(-4.0f, signedArea);
    // The corners of the hole's 3 x 3 block of unset corners.
    for (const OutlineVertex& point : points)
    {
        EXPECT_GE(point.position.x, 4.0f);
        EXPECT_LE(point.position.x, 6.0f);
    }
}

TEST(SpriteOutlineTracer, SeparateBlobsComeInTheOrderOfTheirLowestCorner)
{
    // The right blob starts on row 0, the left one only on row 2.
    const SpriteOutlineTracer tracer =
        TraceOf(DrawOutlinePixels({"......###", "......###", "###...###", "###......", "###......"}), 0, 0,
                kOutlineSimplifyRefine, 0.0f, 0.0f);
    ASSERT_EQ(2, tracer.GetPathCount());
    // The right blob comes first although its x is larger, because the scan goes by row before
    // column.
    EXPECT_EQ(6.0f, tracer.GetPaths()[0].GetMinX());
    EXPECT_EQ(0.0f, tracer.GetPaths()[1].GetMinX());
}

TEST(SpriteOutlineTracer, PointsSnapHalfWaysUpwards)
{
    // An offset that moves the rectangle's corners exactly half a pixel out.
    const OutlinePixels pixels = FilledOutlinePixels(3, 2);
    const float normal = FirstTracedPath(pixels, 0.0f).GetUnsimplifiedPoints()[0].normal.x;
    float offset = 0.5f / normal;
    // 0.5 / normal is rounded, so its product with the normal may miss 0.5 by a hair. Stepping the
    // offset one float at a time, first up and then down, looks for a product of exactly 0.5;
    // without an exact half the snapping below would not meet a tie.
    while (normal * offset < 0.5f)
        offset = std::nextafter(offset, 1.0f);
    while (normal * offset > 0.5f)
        offset = std::nextafter(offset, 0.0f);
    ASSERT_EQ(0.5f, normal * offset);
    const OutlinePath unsnapped = FirstTracedPath(pixels, offset);
    ASSERT_EQ((std::vector<Vector2f>{{3.5f, -0.5f}, {3.5f, 2.5f}, {-0.5f, 2.5f}, {-0.5f, -0.5f}}),
              PositionsOf(unsnapped.GetPoints()));

    const SpriteOutlineTracer tracer = TraceOf(pixels, 0, 0, kOutlineSimplifyRefine, 0.0f, offset);
    ASSERT_EQ(1, tracer.GetPathCount());
    // Snapping is floor(v + 0.5): 3.5 becomes 4, 2.5 becomes 3 and -0.5 becomes 0. Rounding halves
    // away from zero would give -1 for the last one.
    EXPECT_EQ((std::vector<Vector2f>{{4, 0}, {4, 3}, {0, 3}, {0, 0}}), PositionsOf(tracer.GetPaths()[0].GetPoints()));
}

TEST(SpriteOutlineTracer, PathsOfFewerThanThreePointsAreNotReduced)
{
    const OutlineVertices points{OutlineVertex(Vector2f(1, 1)), OutlineVertex(Vector2f(5, 1))};
    const OutlinePath path(points, 8, 8, OutlinePath::kSignOuter, 0.0f, 1.0f);
    // The offset of 1 is not applied either: both points stay where they were given.
    EXPECT_EQ((std::vector<Vector2f>{{1, 1}, {5, 1}}), PositionsOf(path.GetPoints()));
}

TEST(SpriteOutlineTracer, AutomaticSimplificationWithoutABudgetIsZero)
{
    SpriteOutlineTracer tracer;
    // A tracer that has traced nothing has no points to spend, and the answer is 0 whatever the
    // area.
    EXPECT_EQ(0.0f, tracer.ComputeAutoSimplification(SpriteOutlineTracer::kAutoSimplificationFactor, 100.0f));
    // A square's 4 corners leave a budget of 2.
    tracer = TraceOf(FilledOutlinePixels(10, 10), 0, 0, kOutlineSimplifyRefine, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(1.0f - SpriteOutlineTracer::kAutoSimplificationFactor * 100.0f / 2.0f,
                    tracer.ComputeAutoSimplification(SpriteOutlineTracer::kAutoSimplificationFactor, 100.0f));
    // A huge area pulls the same formula down without limit, so the result has to be held at 0.
    EXPECT_EQ(0.0f, tracer.ComputeAutoSimplification(SpriteOutlineTracer::kAutoSimplificationFactor, 1e6f));
}

TEST(SpriteOutlineTracer, NextContourPointWithoutAStepFails)
{
    const OutlinePixels pixels = DrawOutlinePixels({".....", ".....", "..#..", ".....", "....."});
    SpriteOutlineTracer tracer;
    tracer.BuildMasks(pixels.rgba.data(), 5, 5, kOutlineTestThreshold, 0);
    Vector2f next;
    // The single pixel sets corners (2, 2) to (3, 3). Here the previous and current points
    // coincide, so there is no direction to search from; a failed search writes (-1, -1) to the
    // result.
    EXPECT_FALSE(tracer.NextContourPoint(Vector2f(2, 2), Vector2f(2, 2), next));
    EXPECT_EQ(Vector2f(-1, -1), next);
    // The step itself is valid this time, but (0, 0) has no set neighbour to go on to.
    EXPECT_FALSE(tracer.NextContourPoint(Vector2f(0, 1), Vector2f(0, 0), next));
    EXPECT_EQ(Vector2f(-1, -1), next);
    // From the left, the first set neighbour clockwise after the way back.
    EXPECT_TRUE(tracer.NextContourPoint(Vector2f(1, 2), Vector2f(2, 2), next));
    EXPECT_EQ(Vector2f(3, 2), next);
}

TEST(SpriteOutlineTracer, DirectionNumbersFollowTheSignsOfTheStep)
{
    for (int i = 0; i < kOutlineDirectionCount; ++i)
    {
        const OutlineDirection& step = kOutlineDirections[i];
        EXPECT_EQ(i, OutlineDirectionOf(step.dx, step.dy));
        // Scaling the two parts by different positive factors changes the slope but not the signs,
        // so the number must stay the same.
        EXPECT_EQ(i, OutlineDirectionOf(step.dx * 3.5f, step.dy * 0.25f));
    }
    EXPECT_EQ(-1, OutlineDirectionOf(0, 0));
    // Negative zero compares equal to zero and must not be taken for a negative step.
    EXPECT_EQ(-1, OutlineDirectionOf(0.0f, -0.0f));
}

// The contours the tracer walks are those its one-step search gives when
// followed from the contour's first corner in scan order, entering from the
// left (run backwards where the contour was reversed).
TEST(SpriteOutlineTracer, ContoursFollowTheOneStepSearch)
{
    std::mt19937 random(404);
    int contourCount = 0;
    for (int round = 0; round < 30; ++round)
    {
        const int width = 5 + static_cast<int>(random() % 30);
        const int height = 5 + static_cast<int>(random() % 30);
        const OutlinePixels pixels = RandomOutlinePixels(random, width, height, 5 + static_cast<int>(random() % 60));
        TracedContours contours(pixels, static_cast<int>(random() % 2));
        for (;;)
        {
            // The work mask as it stands before the contour is erased.
            const SpriteOutlineTracer before = contours.tracer;
            if (!contours.Next())
                break;
            ++contourCount;
            std::vector<Vector2f> positions = PositionsOf(contours.points);
            // Ordering by y and then x picks the point that a row by row scan of the contour's
            // corners meets first.
            const Vector2f start = *std::min_element(positions.begin(), positions.end(), [](Vector2f a, Vector2f b) {
                return a.y < b.y || (a.y == b.y && a.x < b.x);
            });
            std::vector<Vector2f> walk;
            // This point may have x = -1, outside the mask; it only tells the search which way the
            // walk came in.
            Vector2f previous(start.x - 1.0f, start.y);
            Vector2f current = start;
            // The bound keeps a walk that never returns to its start from running forever. It also
            // stops on a failed step, and either way the lists are then compared in full.
            for (size_t step = 0; step < positions.size(); ++step)
            {
                walk.push_back(current);
                Vector2f next;
                if (!before.NextContourPoint(previous, current, next) || next == start)
                    break;
                previous = current;
                current = next;
            }
            // A reversed contour has the start at its end. Turning it round puts the start in
            // front again and restores the direction of the walk.
            if (positions.front() != start)
                std::reverse(positions.begin(), positions.end());
            ASSERT_EQ(walk, positions) << "round " << round;
        }
    }
    // Guards against passing emptily: if the tracer found nothing, the loops above would compare
    // nothing.
    EXPECT_GT(contourCount, 30);
}

// With a known amount each path is simplified and snapped as it is traced;
// the paths are those of tracing them all first and finishing each after.
TEST(SpriteOutlineTracer, TracedPathsAreTheTracedContoursSimplifiedAndSnapped)
{
    std::mt19937 random(1974);
    for (int round = 0; round < 20; ++round)
    {
        const int side = 10 + static_cast<int>(random() % 40);
        const OutlinePixels pixels = RandomOutlinePixels(random, side, side, 5 + static_cast<int>(random() % 50));
        const int dilation = static_cast<int>(random() % 2);
        const int mode = round % 2 == 0 ? kOutlineSimplifyRemoval : kOutlineSimplifyRefine;
        const SpriteOutlineTracer tracer =
            TraceOf(pixels, SpriteOutlineTracer::kKeepHolesFlag, dilation, mode, 0.6f, 1.0f);
        TracedContours contours(pixels, dilation);
        int index = 0;
        while (contours.Next())
        {
            OutlinePath path(contours.points, side, side, contours.sign, contours.area, 1.0f);
            path.Simplify(mode, 0.6f);
            // Snapping comes after Simplify, which must work on the offset positions before they
            // are rounded.
            for (OutlineVertex& vertex : path.GetPoints())
                vertex.position = Vector2f(std::floor(vertex.position.x + 0.5f), std::floor(vertex.position.y + 0.5f));
            ASSERT_LT(index, tracer.GetPathCount()) << "round " << round;
            EXPECT_EQ(PositionsOf(path.GetPoints()), PositionsOf(tracer.GetPaths()[index].GetPoints()))
                << "round " << round << " path " << index;
            ++index;
        }
        // The assertion in the loop catches a missing path, and this one catches paths left over
        // at the end.
        EXPECT_EQ(index, tracer.GetPathCount()) << "round " << round;
    }
}

// Resuming the scan where the last region was erased finds what rescanning
// from bit 0 finds, on masks with many specks, blobs and holes.
TEST(SpriteOutlineTracer, ResumedScanFindsWhatAFullRescanFinds)
{
    std::mt19937 random(74);
    for (int round = 0; round < 40; ++round)
    {
        const int width = 8 + static_cast<int>(random() % 40);
        const int height = 8 + static_cast<int>(random() % 40);
        const int density = 10 + static_cast<int>(random() % 80);
        const OutlinePixels pixels = RandomOutlinePixels(random, width, height, density);
        const int dilation = static_cast<int>(random() % 3);
        SpriteOutlineTracer resumed(SpriteOutlineTracer::ScanOrder::kResumeAtErasedRegion);
        SpriteOutlineTracer rescanned(SpriteOutlineTracer::ScanOrder::kFromFirstBit);
        // Both tracers get the same pixels and settings and differ only in scan order, so the
        // paths must agree in number, order, sign, area and points.
        resumed.Trace(pixels.rgba.data(), width, height, kOutlineTestThreshold, 1, dilation, kOutlineSimplifyRemoval,
                      0.5f, 1.0f);
        rescanned.Trace(pixels.rgba.data(), width, height, kOutlineTestThreshold, 1, dilation, kOutlineSimplifyRemoval,
                        0.5f, 1.0f);
        ASSERT_EQ(rescanned.GetPathCount(), resumed.GetPathCount()) << round;
        for (int i = 0; i < resumed.GetPathCount(); ++i)
        {
            EXPECT_EQ(rescanned.GetPaths()[i].GetSign(), resumed.GetPaths()[i].GetSign());
            EXPECT_EQ(rescanned.GetPaths()[i].GetArea(), resumed.GetPaths()[i].GetArea());
            EXPECT_EQ(PositionsOf(rescanned.GetPaths()[i].GetPoints()), PositionsOf(resumed.GetPaths()[i].GetPoints()));
        }
    }
}
// A path made from the contour's grid corners is the path made from its
// vertices, field for field, for outer paths and holes, specks and long
// ragged rims, with and without an offset.
TEST(SpriteOutlineTracer, PathsFromGridCornersAreThoseFromVertices)
{
    std::mt19937 random(7410);
    const OutlinePixels masks[] = {RandomOutlinePixels(random, 96, 96, 6), RandomOutlinePixels(random, 40, 40, 55),
                                   RaggedDisc(random, 120), FilledOutlinePixels(10, 10, 3, 3, 4)};
    // One scratch serves all the paths, so a short path built after a long one also shows that
    // leftovers do not leak into the result.
    OutlineReductionScratch scratch;
    int pathCount = 0;
    for (const OutlinePixels& pixels : masks)
    {
        for (int dilation : {0, 1})
        {
            TracedContours contours(pixels, dilation);
            while (contours.Next())
            {
                OutlineCorners corners;
                // Contour points lie on whole grid corners, so the cast to integers loses nothing.
                for (const OutlineVertex& point : contours.points)
                    corners.push_back({static_cast<int32_t>(point.position.x), static_cast<int32_t>(point.position.y)});
                for (float offset : {0.0f, 1.0f})
                {
                    const OutlinePath fromVertices(contours.points, pixels.width, pixels.height, contours.sign,
                                                   contours.area, offset);
                    const OutlinePath fromCorners(corners, scratch, pixels.width, pixels.height, contours.sign,
                                                  contours.area, offset);
                    ExpectSamePaths(fromVertices, fromCorners,
                                    "path " + std::to_string(pathCount) + ", offset " + std::to_string(offset));
                }
                ++pathCount;
            }
        }
    }
    EXPECT_GT(pathCount, 100);
}

// Trace gives the paths of its public steps (each contour found, made into
// a path from its vertices, simplified and snapped) on the masks it is
// slowest on: speckle noise with the collider's settings, dense noise and
// ragged discs, in both simplification modes.
TEST(SpriteOutlineTracer, TraceMatchesItsStepsOnSpeckleAndRaggedDiscs)
{
    struct Case
    {
        const char* name;
        int side;
        // 0 selects a ragged disc in place of a random block.
        int percentOpaque;
        int dilation;
        int mode;
        float amount;
    };
    const Case cases[] = {
        {"speckle, removal", 128, 3, 1, kOutlineSimplifyRemoval, 0.75f},
        {"speckle, refinement", 128, 3, 1, kOutlineSimplifyRefine, 0.75f},
        {"dense, removal", 64, 40, 0, kOutlineSimplifyRemoval, 0.5f},
        {"dense, refinement", 64, 40, 2, kOutlineSimplifyRefine, 0.2f},
        {"ragged disc, removal", 240, 0, 1, kOutlineSimplifyRemoval, 0.9f},
        {"ragged disc, refinement", 240, 0, 0, kOutlineSimplifyRefine, 0.5f},
    };
    // The generator runs on from case to case, so adding, removing or reordering cases changes the
    // pixels of those that follow.
    std::mt19937 random(1024);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const OutlinePixels pixels = test.percentOpaque == 0
                                         ? RaggedDisc(random, test.side)
                                         : RandomOutlinePixels(random, test.side, test.side, test.percentOpaque);
        const SpriteOutlineTracer tracer =
            TraceOf(pixels, SpriteOutlineTracer::kKeepHolesFlag, test.dilation, test.mode, test.amount, 1.0f);
        TracedContours contours(pixels, test.dilation);
        int index = 0;
        while (contours.Next())
        {
            OutlinePath path(contours.points, test.side, test.side, contours.sign, contours.area, 1.0f);
            path.Simplify(test.mode, test.amount);
            // Only the current points are snapped. The list kept from before simplification stays
            // unrounded, and ExpectSamePaths compares it too, so Trace must leave it alone as
            // well.
            for (OutlineVertex& vertex : path.GetPoints())
                vertex.position = Vector2f(std::floor(vertex.position.x + 0.5f), std::floor(vertex.position.y + 0.5f));
            ASSERT_LT(index, tracer.GetPathCount());
            ExpectSamePaths(path, tracer.GetPaths()[index], "path " + std::to_string(index));
            ++index;
        }
        EXPECT_EQ(index, tracer.GetPathCount());
    }
}
}  // namespace
