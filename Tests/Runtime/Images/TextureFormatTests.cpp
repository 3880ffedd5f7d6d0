// The texture format table: validity, compressed and float sets, alpha,
// size multiples, block sizes, image sizes and mip levels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// Both ends are included, so Range(10, 12) holds three values.
std::set<int> Range(int first, int last)
{
    std::set<int> values;
    for (int v = first; v <= last; ++v)
        values.insert(v);
    return values;
}

// Merges the sets; a value listed in more than one of them is kept once.
std::set<int> Union(std::initializer_list<std::set<int>> sets)
{
    std::set<int> all;
    for (const std::set<int>& s : sets)
        all.insert(s.begin(), s.end());
    return all;
}

// Every query over the values a file or script can hand in, against the set
// of formats for which it holds.
void ExpectPredicateHoldsExactlyFor(bool (*predicate)(int), const std::set<int>& expected, const char* what)
{
    // Checks both directions: a member must be accepted and every other value in the range
    // refused. The loop starts below zero and runs far past the highest format, 59, so the gaps
    // between the format ranges are covered as well.
    for (int format = -2; format <= 1001; ++format)
        EXPECT_EQ(expected.count(format) != 0, predicate(format)) << what << " of " << format;
    // The extremes lie outside the loop and would expose a predicate that shifts or subtracts its
    // argument without a range check.
    EXPECT_FALSE(predicate(INT_MIN)) << what;
    EXPECT_FALSE(predicate(INT_MAX)) << what;
}
}  // namespace

TEST(TextureFormat, FormatSetsHoldExactlyForTheirMembers)
{
    ExpectPredicateHoldsExactlyFor(IsValidTextureFormat, Union({Range(1, 22), Range(30, 36), Range(41, 59)}),
                                   "IsValidTextureFormat");
    // These are the valid formats without 1 to 9 and 13 to 22. A new compressed format has to be
    // added to this set and to the valid one.
    ExpectPredicateHoldsExactlyFor(IsCompressedTextureFormat,
                                   Union({Range(10, 12), Range(30, 36), Range(41, 47), Range(48, 59)}),
                                   "IsCompressedTextureFormat");
    ExpectPredicateHoldsExactlyFor(IsFloat32TextureFormat, {6, 18, 19, 20}, "IsFloat32TextureFormat");
    ExpectPredicateHoldsExactlyFor(
        HasAlphaTextureFormat, Union({{1, 2, 4, 5, 6, 9, 11, 12, 13, 14, 17, 20, 31, 33, 36, 46, 47}, Range(54, 59)}),
        "HasAlphaTextureFormat");
}

TEST(TextureFormat, BytesPerPixelFollowTheTableAndAreZeroOutsideIt)
{
    // The position in the array is the format number, so entries must stay in order. Compressed
    // formats such as 10 to 12 have no whole number of bytes per pixel and give 0. Format 23 has a
    // size of 12 although IsValidTextureFormat refuses it.
    const int expected[] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 4, 2, 4, 8, 4, 8, 16, 2, 0, 12};
    for (int format = 0; format < static_cast<int>(std::size(expected)); ++format)
        EXPECT_EQ(expected[format], GetBytesPerPixel(format)) << format;
    // 24 is the first value past the array; 30, 47 and 59 are valid but compressed, and the rest
    // are not formats at all.
    for (int format : {24, 30, 47, 59, 60, 1000, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(0, GetBytesPerPixel(format)) << format;
    EXPECT_EQ(16, GetTextureFormatExtraBytes(kTexFormatRGBAFloat));
    EXPECT_EQ(0, GetTextureFormatExtraBytes(kTexFormatDXT5));
    EXPECT_EQ(16, GetImagePaddingSize());
}

TEST(TextureFormat, SizeMultiplesAndBlockSizes)
{
    // The formats whose size multiple and block size are both 4.
    const std::set<int> fourByFour = Union({Range(10, 12), Range(34, 36), Range(41, 47)});
    for (int format = -1; format <= 61; ++format)
    {
        EXPECT_EQ(fourByFour.count(format) ? 4 : 1, GetTextureFormatSizeMultiple(format)) << format;
        // The two queries differ for 30 to 33, which have blocks of 16 or 8 but a size multiple of
        // 1. Formats 48 to 59 report 1 for both, even though their image sizes are counted in
        // whole blocks.
        const int block = format == 30 || format == 31   ? 16
                          : format == 32 || format == 33 ? 8
                          : fourByFour.count(format)     ? 4
                                                         : 1;
        EXPECT_EQ(block, GetTextureFormatBlockSize(format)) << format;
    }
    EXPECT_EQ(1, GetTextureFormatSizeMultiple(INT_MIN));
    EXPECT_EQ(1, GetTextureFormatBlockSize(INT_MAX));
}

TEST(TextureFormat, WorkedImageSizes)
{
    struct Case
    {
        int width;
        int height;
        int format;
        size_t bytes;
    };
    // Block formats round each side up to whole blocks: DXT1 at 256x256 is 64 * 64 * 8 = 32768
    // bytes, ETC2 RGB at 6x6 is 2 * 2 * 8 = 32, and ASTC 5x5 at 10x10 is 2 * 2 * 16 = 64. PVRTC
    // has a floor of 32 bytes that holds even for a 0x0 image, while the other formats give 0
    // there. The last row is 16384 * 16384 * 16, one more than 32 bits can hold.
    const Case cases[] = {
        {256, 256, kTexFormatDXT1, 32768},
        {256, 256, kTexFormatDXT5, 65536},
        {1, 1, kTexFormatDXT1, 8},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {1, 1, kTexFormatPVRTC_RGB4, 32},
        {128, 128, kTexFormatPVRTC_RGB2, 4096},
        {0, 0, kTexFormatPVRTC_RGB4, 32},
        {4, 4, kTexFormatETC_RGB4, 8},
        {2, 2, kTexFormatEAC_RG, 16},
        // Whole 4x4 blocks: the upload and the ETC2 decoder read whole blocks.
        {6, 4, kTexFormatETC_RGB4, 16},
        {6, 6, kTexFormatETC2_RGB, 32},
        {6, 4, kTexFormatETC2_RGBA8, 32},
        {10, 10, kTexFormatASTC_RGB_5x5, 64},
        {7, 7, kTexFormatASTC_RGBA_4x4, 64},
        {256, 256, kTexFormatARGB32, 262144},
        {100, 50, kTexFormatRGB24, 15000},
        {3, 3, kTexFormatYUY2, 18},
        {0, 0, kTexFormatRGBA32, 0},
        {0, 0, kTexFormatDXT1, 0},
        {64, 64, kTexFormatSizeless, 0},
        // 4 GiB does not wrap.
        {16384, 16384, kTexFormatRGBAFloat, 4294967296ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, CalculateImageSize(c.width, c.height, c.format))
            << c.width << "x" << c.height << " format " << c.format;
}

TEST(TextureFormat, MipCountsAndLevelsForSize)
{
    // The largest side sets the count, halving down to 1 with the remainder dropped: 300, 150, 75,
    // 37, 18, 9, 4, 2, 1 makes 9 levels. An image with no extent has none.
    EXPECT_EQ(0, CalculateMipMapCount3D(0, 0, 0));
    EXPECT_EQ(1, CalculateMipMapCount3D(1, 1, 1));
    EXPECT_EQ(9, CalculateMipMapCount3D(256, 128, 1));
    EXPECT_EQ(9, CalculateMipMapCount3D(300, 1, 1));

    struct Case
    {
        int width, height, wantedWidth, wantedHeight, level;
    };
    // The chosen level may be smaller than the wanted size: 300 wanted at 100 gives level 2, which
    // is 75 wide, and 256x64 wanted at 64x64 gives level 2, which is only 16 high. A wanted size
    // above the image stays at level 0, and a wanted size of 0 gives the last level, 8 for 256.
    const Case cases[] = {
        {256, 256, 64, 64, 2},   {256, 64, 64, 64, 2}, {100, 100, 200, 200, 0},
        {300, 300, 100, 100, 2}, {256, 256, 0, 0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.level, CalculateMipLevelForSize(c.width, c.height, c.wantedWidth, c.wantedHeight))
            << c.width << "x" << c.height << " for " << c.wantedWidth << "x" << c.wantedHeight;
}

TEST(TextureFormat, RenderTextureFormatPredicates)
{
    for (int format = -1; format < 30; ++format)
    {
        EXPECT_EQ(format == 1 || format == 3, RenderTextureFormatForbidsAniso(format)) << format;
        // Both formats that forbid aniso, 1 and 3, are also in this set; values outside the
        // formats, such as -1, must be refused by both predicates.
        const bool needsFilter = format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
        EXPECT_EQ(needsFilter, RenderTextureFormatNeedsFilterSupport(format)) << format;
    }
}
