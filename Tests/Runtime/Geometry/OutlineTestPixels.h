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

// The first contour the tracer finds, made into a path without simplifying.
inline OutlinePath FirstTracedPath(const OutlinePixels& pixels, float offset, int dilation = 0)
{
    SpriteOutlineTracer tracer;
    tracer.BuildMasks(pixels.rgba.data(), pixels.width, pixels.height, kOutlineTestThreshold, dilation);
    OutlineVertices points;
    int32_t sign = 0;
    float area = 0.0f;
    const bool found = tracer.FindNextPath(points, sign, area);
    MOXEL_ASSERT(found);
    return OutlinePath(std::move(points), pixels.width, pixels.height, sign, area, offset);
}

inline std::vector<Vector2f> PositionsOf(const OutlineVertices& points)
{
    std::vector<Vector2f> positions;
    for (const OutlineVertex& point : points)
        positions.push_back(point.position);
    return positions;
}
