// The alpha mask, its dilation and the corner mask of sprite outlines.
#include "Runtime/Geometry/OutlineBitmap.h"

#include <algorithm>

namespace
{
constexpr int kBytesPerPixel = 4;
constexpr int kAlphaByte = 3;
}  // namespace

OutlineBitmap::OutlineBitmap(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)),
      m_Bits(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), kMemDefault)
{}

void OutlineBitmap::ComputeDistanceField(std::vector<int>& distances) const
{
    const int width = m_Width;
    const int height = m_Height;
    distances.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const int far = width + height;
    for (int y = 0; y < height; ++y)
    {
        int* row = distances.data() + static_cast<size_t>(y) * width;
        const int* below = y > 0 ? row - width : nullptr;
        const size_t rowStart = static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
        {
            if (m_Bits.Test(rowStart + x))
                continue;
            int distance = far;
            if (below != nullptr)
                distance = std::min(distance, below[x] + 1);
            if (x > 0)
                distance = std::min(distance, row[x - 1] + 1);
            row[x] = distance;
        }
    }
    for (int y = height - 1; y >= 0; --y)
    {
        int* row = distances.data() + static_cast<size_t>(y) * width;
        const int* above = y < height - 1 ? row + width : nullptr;
        for (int x = width - 1; x >= 0; --x)
        {
            if (above != nullptr)
                row[x] = std::min(row[x], above[x] + 1);
            if (x < width - 1)
                row[x] = std::min(row[x], row[x + 1] + 1);
        }
    }
}

void OutlineBitmap::Dilate(int distance)
{
    if (m_Width == 0 || m_Height == 0)
        return;
    std::vector<int> distances;
    ComputeDistanceField(distances);
    for (size_t i = 0; i < distances.size(); ++i)
    {
        if (distances[i] <= distance)
            m_Bits.Set(i);
    }
}

OutlineBitmap OutlineBitmap::FromAlpha(const uint8_t* pixels, int width, int height, int threshold, int dilation)
{
    OutlineBitmap solid(width, height);
    for (int y = 0; y < solid.m_Height; ++y)
    {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(solid.m_Width) * kBytesPerPixel;
        const size_t rowStart = solid.IndexOf(0, y);
        for (int x = 0; x < solid.m_Width; ++x)
        {
            if (row[x * kBytesPerPixel + kAlphaByte] > threshold)
                solid.m_Bits.Set(rowStart + x);
        }
    }
    if (dilation != 0)
        solid.Dilate(dilation);

    // A corner is set when any of the (up to) four pixels around it is: the
    // pixel rows above and below it merged, then each corner takes the
    // merged pixels left and right of it.
    OutlineBitmap corners(solid.m_Width + 1, solid.m_Height + 1);
    std::vector<uint8_t> merged(static_cast<size_t>(solid.m_Width) + 1, 0);
    for (int y = 0; y <= solid.m_Height; ++y)
    {
        bool any = false;
        for (int x = 0; x < solid.m_Width; ++x)
        {
            const bool below = y > 0 && solid.m_Bits.Test(solid.IndexOf(x, y - 1));
            const bool above = y < solid.m_Height && solid.m_Bits.Test(solid.IndexOf(x, y));
            merged[x] = below || above;
            any = any || merged[x];
        }
        if (!any)
            continue;
        const size_t rowStart = corners.IndexOf(0, y);
        bool left = false;
        for (int x = 0; x <= solid.m_Width; ++x)
        {
            const bool right = x < solid.m_Width && merged[x] != 0;
            if (left || right)
                corners.m_Bits.Set(rowStart + x);
            left = right;
        }
    }
    return corners;
}
