// Pixel blocks for outline tests, drawn as text: '#' is opaque, anything
// else transparent; the first text row is pixel row 0. Also random blocks,
// traced contours and field-by-field comparisons of paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Geometry/SpriteOutlineTracer.h"

struct OutlinePixels
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

inline OutlinePixels DrawOutlinePixels(const std::vector<std::string>& rows)
{
    OutlinePixels pixels;
    pixels.height = static_cast<int>(rows.size());
    pixels.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    pixels.rgba.assign(static_cast<size_t>(pixels.width) * pixels.height * 4, 0);
    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
            pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4 + 3] = rows[y][x] == '#' ? 255 : 0;
    }
    return pixels;
}

// A filled width x height block with an optional transparent square hole
// of `hole` pixels at (holeX, holeY).
inline OutlinePixels FilledOutlinePixels(int width, int height, int holeX = 0, int holeY = 0, int hole = 0)
{
    std::vector<std::string> rows(height, std::string(width, '#'));
    for (int y = holeY; y < holeY + hole; ++y)
        for (int x = holeX; x < holeX + hole; ++x)
            rows[y][x] = '.';
    return DrawOutlinePixels(rows);
}

inline constexpr int kOutlineTestThreshold = 128;

// A width x height block whose pixels are opaque with the chance in percent.
template <class Random> OutlinePixels RandomOutlinePixels(Random& random, int width, int height, int percentOpaque)
{
    OutlinePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < pixels.rgba.size(); i += 4)
        pixels.rgba[i] = static_cast<int>(random() % 100) < percentOpaque ? 255 : 0;
    return pixels;
}

// A disc with a ragged rim and single pixels cleared inside; at a side of
// 240 its outline has more points than the removal queue's threshold.
template <class Random> OutlinePixels RaggedDisc(Random& random, int side)
{
    std::vector<std::string> rows(side, std::string(side, '.'));
    const float centre = 0.5f * static_cast<float>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float radius = 0.42f * static_cast<float>(side) + static_cast<float>(random() % 9);
            if (dx * dx + dy * dy < radius * radius && random() % 40 != 0)
                rows[y][x] = '#';
        }
    return DrawOutlinePixels(rows);
}

// The contours of a block as the tracer finds them, one after the other.
class TracedContours
{
public:
    explicit TracedContours(const OutlinePixels& pixels, int dilation = 0)
    {
        tracer.BuildMasks(pixels.rgba.data(), pixels.width, pixels.height, kOutlineTestThreshold, dilation);
    }
    bool Next() { return tracer.FindNextPath(points, sign, area); }

    SpriteOutlineTracer tracer;
    OutlineVertices points;
    int32_t sign = 0;
    float area = 0.0f;
};

// The first contour the tracer finds, made into a path without simplifying.
inline OutlinePath FirstTracedPath(const OutlinePixels& pixels, float offset, int dilation = 0)
{
    TracedContours contours(pixels, dilation);
    const bool found = contours.Next();
    MOXEL_ASSERT(found);
    return OutlinePath(std::move(contours.points), pixels.width, pixels.height, contours.sign, contours.area, offset);
}

// Every field of every vertex equal, to the bit where the values are
// numbers; `what` names the lists in a failure.
inline void ExpectSameVertices(const OutlineVertices& expected, const OutlineVertices& actual, const std::string& what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const OutlineVertex& e = expected[i];
        const OutlineVertex& a = actual[i];
        EXPECT_TRUE(e.position == a.position && e.normal == a.normal && e.turn == a.turn &&
                    e.accumulatedCost == a.accumulatedCost && e.removalCost == a.removalCost &&
                    e.pushDistance == a.pushDistance)
            << what << ", vertex " << i << " of " << expected.size();
    }
}

// Paths alike in every field: sign, area, bounds and both point lists.
inline void ExpectSamePaths(const OutlinePath& expected, const OutlinePath& actual, const std::string& what)
{
    EXPECT_EQ(expected.GetSign(), actual.GetSign()) << what;
    EXPECT_EQ(expected.GetArea(), actual.GetArea()) << what;
    EXPECT_EQ(Vector2f(expected.GetMinX(), expected.GetMinY()), Vector2f(actual.GetMinX(), actual.GetMinY())) << what;
    EXPECT_EQ(Vector2f(expected.GetMaxX(), expected.GetMaxY()), Vector2f(actual.GetMaxX(), actual.GetMaxY())) << what;
    ExpectSameVertices(expected.GetUnsimplifiedPoints(), actual.GetUnsimplifiedPoints(), what + ", as traced");
    ExpectSameVertices(expected.GetPoints(), actual.GetPoints(), what);
}

inline std::vector<Vector2f> PositionsOf(const OutlineVertices& points)
{
    std::vector<Vector2f> positions;
    for (const OutlineVertex& point : points)
        positions.push_back(point.position);
    return positions;
}
