/*
 * Walks an image's 4x4 blocks, has the caller's decoder turn each into a small pixel array, and
 * copies the visible part into the output rows. The source width and height size the grid and
 * decide where each block lies. outputWidth and outputHeight only limit what is written, and
 * outputWidth is also the row pitch.
 */
#include "Runtime/Images/BlockGrid.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"

namespace
{
constexpr int kGridBlockEdge = 4;
constexpr size_t kGridPixelBytes = 4;
}  // namespace

bool DecodeBlockGrid(BlockPixelDecoder decode, size_t blockBytes, const uint8_t* source, size_t sourceLength, int width,
                     int height, int outputWidth, int outputHeight, uint8_t* output)
{
    MOXEL_ASSERT(decode != nullptr);
    if (width <= 0 || height <= 0)
        return true;
    const size_t blocksX = (static_cast<size_t>(width) + kGridBlockEdge - 1) / kGridBlockEdge;
    const size_t blocksY = (static_cast<size_t>(height) + kGridBlockEdge - 1) / kGridBlockEdge;
    // Dividing instead of multiplying cannot overflow. A 10x6 image has 3x2 blocks; at 8 bytes
    // each, 47 bytes give 47 / 8 / 3 = 1, below 2, and are refused.
    if (sourceLength / blockBytes / blocksX < blocksY)
        return false;
    uint8_t pixels[16][4];
    for (size_t by = 0; by < blocksY; ++by)
    {
        const int rows = std::min<int>(kGridBlockEdge, outputHeight - static_cast<int>(by) * kGridBlockEdge);
        if (rows <= 0)
            break;
        for (size_t bx = 0; bx < blocksX; ++bx)
        {
            const int columns = std::min<int>(kGridBlockEdge, outputWidth - static_cast<int>(bx) * kGridBlockEdge);
            if (columns <= 0)
                break;
            decode(source + (by * blocksX + bx) * blockBytes, pixels);
            for (int y = 0; y < rows; ++y)
            {
                const size_t row = by * kGridBlockEdge + static_cast<size_t>(y);
                std::memcpy(output + (row * static_cast<size_t>(outputWidth) + bx * kGridBlockEdge) * kGridPixelBytes,
                            pixels[y * kGridBlockEdge], static_cast<size_t>(columns) * kGridPixelBytes);
            }
        }
    }
    return true;
}
