// Pixel blocks for outline tests, drawn as text: '#' is opaque, anything
// else transparent; the first text row is pixel row 0.
#pragma once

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

inline std::vector<Vector2f> PositionsOf(const OutlineVertices& points)
{
    std::vector<Vector2f> positions;
    for (const OutlineVertex& point : points)
        positions.push_back(point.position);
    return positions;
}
