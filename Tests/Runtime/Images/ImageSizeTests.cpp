// Sizes of images in the engine's formats.
#include <gtest/gtest.h>

#include <climits>

#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

// Checks the size arithmetic that image and texture buffers depend on: total bytes, mip counts,
// block sizes and bytes per row. Each function is called with plain numbers and keeps nothing
// between calls, so the cases are independent. Invalid sizes, unknown formats and totals that do
// not fit come back as 0 rather than as an error.
TEST(ImageSize, ImageBytesByFormat)
{
    struct Case
    {
        const char* what;
        int width;
        int height;
        int format;
        size_t bytes;
    };
    // Compressed sizes round up to whole blocks: 5x5 in DXT1 is 2x2 blocks of 8 bytes, 32 in all.
    // PVRTC first raises 4x4 to its minimum, and 8x8 pixels at 4 bits are again 32 bytes.
    const Case cases[] = {
        {"RGBA32", 4, 3, kTexFormatRGBA32, 48},
        {"RGB24 odd width", 3, 1, kTexFormatRGB24, 9},
        {"Alpha8", 5, 5, kTexFormatAlpha8, 25},
        {"RGBAFloat", 2, 2, kTexFormatRGBAFloat, 64},
        {"DXT1 rounds to whole blocks", 5, 5, kTexFormatDXT1, 4 * 8},
        {"DXT5 one pixel is one block", 1, 1, kTexFormatDXT5, 16},
        {"ETC1", 8, 4, kTexFormatETC_RGB4, 16},
        {"EAC RG", 4, 4, kTexFormatEAC_RG, 16},
        {"PVRTC 4-bpp minimum 8x8", 4, 4, kTexFormatPVRTC_RGB4, 32},
        {"PVRTC 2-bpp minimum 16x8", 4, 4, kTexFormatPVRTC_RGBA2, 32},
        {"ASTC 6x6 by its blocks", 7, 7, kTexFormatASTC_RGB_4x4 + 2, 4 * 16},
        {"ASTC RGBA 12x12", 12, 13, kTexFormatASTC_RGBA_12x12, 2 * 16},
        {"zero width", 0, 4, kTexFormatRGBA32, 0},
        {"negative height", 4, -1, kTexFormatDXT1, 0},
        {"unknown format", 4, 4, 99, 0},
        {"too large for a size_t", INT_MAX, INT_MAX, kTexFormatRGBAFloat, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, CalculateImageSize(c.width, c.height, c.format)) << c.what;
}

TEST(ImageSize, MipCountsBlockSizesAndRows)
{
    EXPECT_EQ(1, CalculateMipMapCount3D(1, 1, 1));
    EXPECT_EQ(7, CalculateMipMapCount3D(64, 64, 1));
    EXPECT_EQ(9, CalculateMipMapCount3D(256, 3, 1));
    // The largest of the three dimensions decides, here the depth: 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(6, CalculateMipMapCount3D(4, 4, 32));
    EXPECT_EQ(0, CalculateMipMapCount3D(0, -5, 0));

    EXPECT_EQ(16, GetTextureFormatBlockSize(kTexFormatPVRTC_RGB2));
    EXPECT_EQ(8, GetTextureFormatBlockSize(kTexFormatPVRTC_RGBA4));
    EXPECT_EQ(4, GetTextureFormatBlockSize(kTexFormatDXT1));
    EXPECT_EQ(4, GetTextureFormatBlockSize(kTexFormatETC2_RGBA8));
    EXPECT_EQ(4, GetTextureFormatBlockSize(kTexFormatATC_RGB4));
    // ASTC reports 1 although its sizes are counted in blocks, so this value cannot be used to
    // size ASTC data.
    EXPECT_EQ(1, GetTextureFormatBlockSize(kTexFormatASTC_RGB_4x4));
    EXPECT_EQ(1, GetTextureFormatBlockSize(kTexFormatRGBA32));

    EXPECT_EQ(30, GetRowBytesFromWidthAndFormat(10, kTexFormatRGB24));
    EXPECT_EQ(20, GetRowBytesFromWidthAndFormat(10, kTexFormatRGB565));
    EXPECT_EQ(0, GetRowBytesFromWidthAndFormat(10, kTexFormatDXT1));
}
