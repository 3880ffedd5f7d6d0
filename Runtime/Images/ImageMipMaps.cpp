/*
 * Adds up the byte sizes of mip chains, builds the chains in one packed buffer and pads image
 * borders. The builder walks the buffer from level 0: each step wraps the current level and the
 * bytes right after it in ImageReference views and blits one into the other at half size, so every
 * level depends on the one before it. The caller owns the buffer and must give it room for the
 * whole chain. No state is kept between calls.
 */
#include "Runtime/Images/ImageMipMaps.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr size_t kTempAlignment = 16;

// Rounds down but stops at 1, so a 5 x 1 level is followed by 2 x 1 and then 1 x 1.
int Halved(int size) { return std::max(size / 2, 1); }
}  // namespace

// Each side shrinks on its own and stays at 1 once there: 8 x 2 with 3 levels adds up 8 x 2, 4 x 1
// and 2 x 1.
size_t CalculateMipMapsSize(int width, int height, int format, int levelCount)
{
    if (width <= 0 || height <= 0 || levelCount <= 0)
        return 0;
    size_t total = 0;
    // Shifting a 32-bit int by 32 or more is undefined, so the loop ends at level 31, where any
    // positive side has already shifted to 0 and is raised to 1.
    for (int level = 0; level < levelCount && level < 32; ++level)
        total += CalculateImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format);
    // Levels past 31 are all 1 x 1.
    if (levelCount > 32)
        total += static_cast<size_t>(levelCount - 32) * CalculateImageSize(1, 1, format);
    return total;
}

size_t CalculateImageSizeWithMipMaps(int width, int height, int format)
{
    return CalculateMipMapsSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

void CreateMipMap(uint8_t* data, int width, int height, int depth, int format)
{
    const uint64_t bytesPerPixel = static_cast<uint64_t>(GetBytesPerPixel(format));
    const int levels = CalculateMipMapCount3D(width, height, depth);
    if (data == nullptr || bytesPerPixel == 0 || !IsImageFormat(format))
        return;
    const auto rowBytes = [&](int w) {
        return static_cast<int>(static_cast<uint64_t>(w) * bytesPerPixel);
    };
    uint8_t* temporary = nullptr;
    uint64_t temporaryBytes = 0;
    // One scratch slice serves all 3D levels, because level 1 has the largest slices ever written
    // to it: 4 x 4 pixels for an 8 x 8 base. If it cannot be allocated, the levels past 0 stay
    // unwritten.
    if (depth >= 2)
    {
        temporaryBytes = static_cast<uint64_t>(Halved(width)) * static_cast<uint64_t>(Halved(height)) * bytesPerPixel;
        temporary = static_cast<uint8_t*>(LabelAlloc(temporaryBytes + bytesPerPixel, kTempAlignment, kMemTempAllocId,
                                                     kAllocateOptionReturnNullIfOutOfMemory));
        if (temporary == nullptr)
            return;
    }
    uint8_t* level = data;
    int w = width;
    int h = height;
    int d = depth;
    for (int i = 0; i + 1 < levels; ++i)
    {
        const uint64_t sliceBytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * bytesPerPixel;
        // The next level begins after all d slices of this one.
        uint8_t* next = level + sliceBytes * static_cast<uint64_t>(d);
        const int w2 = Halved(w);
        const int h2 = Halved(h);
        const int d2 = std::max(d / 2, 1);
        const uint64_t nextSliceBytes = static_cast<uint64_t>(w2) * static_cast<uint64_t>(h2) * bytesPerPixel;
        // Also taken by a 3D chain once its depth has come down to 1 while the other sides still
        // shrink.
        if (d == 1)
        {
            ImageReference(w2, h2, rowBytes(w2), format, next)
                .BlitImage(ImageReference(w, h, rowBytes(w), format, level), BlitBilinearScale);
        }
        else
        {
            // Slices 2j and 2j+1 merge into slice j: a depth of 5 gives 2 slices, made from 0 to
            // 3.
            for (int j = 0; j < d2; ++j)
            {
                uint8_t* destSlice = next + nextSliceBytes * static_cast<uint64_t>(j);
                const ImageReference first(w, h, rowBytes(w), format,
                                           level + sliceBytes * (2 * static_cast<uint64_t>(j)));
                const ImageReference second(w, h, rowBytes(w), format,
                                            level + sliceBytes * (2 * static_cast<uint64_t>(j) + 1));
                ImageReference(w2, h2, rowBytes(w2), format, destSlice).BlitImage(first, BlitBilinearScale);
                ImageReference(w2, h2, rowBytes(w2), format, temporary).BlitImage(second, BlitBilinearScale);
                // The sum is computed as int, so 255 + 255 does not wrap; the shift rounds down, 3
                // and 4 giving 3.
                for (uint64_t b = 0; b < nextSliceBytes; ++b)
                    destSlice[b] = static_cast<uint8_t>((destSlice[b] + temporary[b]) >> 1);
            }
        }
        level = next;
        w = w2;
        h = h2;
        d = d2;
    }
    if (temporary != nullptr)
        LabelFree(temporary, kMemTempAllocId);
}

void PadImageBorder(const ImageReference& image, int usedWidth, int usedHeight)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const bool usedSizeFits = usedWidth >= 1 && usedWidth <= width && usedHeight >= 1 && usedHeight <= height;
    MOXEL_ASSERT_MSG(usedSizeFits, "PadImageBorder needs 1 <= used size <= image size");
    uint8_t* data = image.GetImageData();
    const size_t bytesPerPixel = static_cast<size_t>(GetBytesPerPixel(image.GetFormat()));
    if (!usedSizeFits || data == nullptr || bytesPerPixel == 0)
        return;
    const size_t usedBytes = static_cast<size_t>(usedWidth) * bytesPerPixel;
    // Repeats one pixel from column usedWidth to the image's edge; a row A B with 2 of 4 columns
    // used becomes A B B B.
    const auto fillRight = [&](uint8_t* row, const uint8_t* pixel) {
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + static_cast<size_t>(x) * bytesPerPixel, pixel, bytesPerPixel);
    };
    for (int y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        fillRight(row, row + usedBytes - bytesPerPixel);
    }
    // The used rows are finished by now, so each row below copies the used part of the last one
    // and then extends its last pixel. With usedHeight equal to the height nothing is left to do.
    const uint8_t* lastUsedRow = image.GetRowPtr(usedHeight - 1);
    for (int y = usedHeight; y < height; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        std::memcpy(row, lastUsedRow, usedBytes);
        fillRight(row, lastUsedRow + usedBytes - bytesPerPixel);
    }
}
