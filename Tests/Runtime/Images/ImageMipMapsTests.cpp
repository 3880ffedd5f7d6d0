// Mip chains on the CPU, border padding, and moving compressed blocks
// between block grids.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Images/BlockDecodersDXT.h"
#include "Runtime/Images/CompressedBlockRows.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Support/AssertionDeath.h"

TEST(ImageMipMaps, ChainSizes)
{
    EXPECT_EQ(349524u, CalculateMipMapsSize(256, 256, kTexFormatRGBA32, 9));
    EXPECT_EQ(0u, CalculateMipMapsSize(256, 256, kTexFormatRGBA32, 0));
    EXPECT_EQ(0u, CalculateMipMapsSize(0, 256, kTexFormatRGBA32, 3));
    EXPECT_EQ(8u, CalculateImageSizeWithMipMaps(1, 1, kTexFormatDXT1));
    // 64-bit: a full 16384 RGBAFloat chain is past 4 GiB.
    EXPECT_EQ(5726623056ull, CalculateImageSizeWithMipMaps(16384, 16384, kTexFormatRGBAFloat));
}

TEST(ImageMipMaps, TwoDimensionalChainDownscalesEachLevel)
{
    // 4x1 RGBA32: levels of 4, 2 and 1 pixels one after the other.
    std::vector<uint8_t> chain(CalculateImageSizeWithMipMaps(4, 1, kTexFormatRGBA32), 0xEE);
    const uint8_t level0[16] = {0, 0, 0, 255, 100, 0, 0, 255, 200, 0, 0, 255, 40, 0, 0, 255};
    std::memcpy(chain.data(), level0, sizeof(level0));
    CreateMipMap(chain.data(), 4, 1, 1, kTexFormatRGBA32);
    ASSERT_EQ(28u, chain.size());
    // 4 to 2: positions 0x8000 and 0x28000, half way between neighbours.
    EXPECT_EQ(50, chain[16]);
    EXPECT_EQ(120, chain[20]);
    EXPECT_EQ(255, chain[23]);
    // 2 to 1: position 0x8000 between 50 and 120.
    EXPECT_EQ(85, chain[24]);
}

TEST(ImageMipMaps, VolumeLevelsAverageTwoSlices)
{
    // 8x8x3 RGBA32, each slice one colour; the 4x4x1 level is slices 0
    // and 1 averaged, and slice 2 is not read.
    const size_t slice = 8 * 8 * 4;
    const size_t level1 = 4 * 4 * 4;
    std::vector<uint8_t> chain(slice * 3 + level1 + 2 * 2 * 4 + 4, 0xEE);
    std::memset(chain.data(), 10, slice);
    std::memset(chain.data() + slice, 31, slice);
    std::memset(chain.data() + 2 * slice, 250, slice);
    CreateMipMap(chain.data(), 8, 8, 3, kTexFormatRGBA32);
    for (size_t i = 0; i < level1; ++i)
        ASSERT_EQ(20, chain[3 * slice + i]) << i;
    EXPECT_EQ(20, chain.back());
}

TEST(ImageMipMaps, PadImageBorderRepeatsTheLastColumnAndRow)
{
    Image image(4, 3, kTexFormatAlpha8);
    const uint8_t used[2][2] = {{1, 2}, {3, 4}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(image.GetRowPtr(y), used[y], 2);
    PadImageBorder(image, 2, 2);
    const uint8_t expected[3][4] = {{1, 2, 2, 2}, {3, 4, 4, 4}, {3, 4, 4, 4}};
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(expected[y], image.GetRowPtr(y), 4)) << y;
}

TEST(ImageMipMapsDeathTest, PadImageBorderAssertsItsUsedSize)
{
    Image image(4, 3, kTexFormatAlpha8);
    if (kAssertionsEnabled)
        EXPECT_ASSERTION_DEATH(PadImageBorder(image, 5, 2), "PadImageBorder needs");
    else
        PadImageBorder(image, 0, 2);
}

TEST(CompressedBlockRows, CopiesBlockRowsWithZeroFill)
{
    // DXT5 8x8 into 16x16: two rows of 32 bytes then 32 zeros, then two
    // rows of 64 zeros.
    std::vector<uint8_t> source(CalculateImageSize(8, 8, kTexFormatDXT5));
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> destination(CalculateImageSize(16, 16, kTexFormatDXT5), 0xEE);
    ASSERT_TRUE(CopyCompressedBlockRows(kTexFormatDXT5, source.data(), 8, 8, destination.data(), 16, 16, true));
    for (size_t row = 0; row < 4; ++row)
        for (size_t i = 0; i < 64; ++i)
        {
            const uint8_t expected = row < 2 && i < 32 ? source[row * 32 + i] : 0;
            ASSERT_EQ(expected, destination[row * 64 + i]) << "row " << row << " byte " << i;
        }

    // Without zero fill the rest stays as it was.
    std::vector<uint8_t> kept(CalculateImageSize(16, 16, kTexFormatDXT5), 0xEE);
    ASSERT_TRUE(CopyCompressedBlockRows(kTexFormatDXT5, source.data(), 8, 8, kept.data(), 16, 16, false));
    EXPECT_EQ(0xEE, kept[32]);
    EXPECT_EQ(source[32], kept[64]);
}

TEST(CompressedBlockRows, ASTCMovesByItsOwnBlocksAndPVRTCIsRefused)
{
    // One 12x12 block into a 24x12 grid: 16 bytes read, not nine blocks.
    const std::vector<uint8_t> source(16, 0x5A);
    std::vector<uint8_t> destination(CalculateImageSize(24, 12, kTexFormatASTC_RGBA_12x12), 0xEE);
    ASSERT_EQ(32u, destination.size());
    ASSERT_TRUE(
        CopyCompressedBlockRows(kTexFormatASTC_RGBA_12x12, source.data(), 12, 12, destination.data(), 24, 12, true));
    EXPECT_EQ(std::vector<uint8_t>(16, 0x5A), std::vector<uint8_t>(destination.begin(), destination.begin() + 16));
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(destination.begin() + 16, destination.end()));

    std::vector<uint8_t> pvrtc(64, 0xEE);
    const std::vector<uint8_t> pvrtcSource(32, 1);
    EXPECT_FALSE(CopyCompressedBlockRows(kTexFormatPVRTC_RGB4, pvrtcSource.data(), 8, 8, pvrtc.data(), 8, 16, true));
    EXPECT_EQ(std::vector<uint8_t>(64, 0xEE), pvrtc);
    EXPECT_FALSE(CopyCompressedBlockRows(kTexFormatRGBA32, pvrtcSource.data(), 8, 8, pvrtc.data(), 8, 16, true));
}

TEST(CompressedBlockRows, DXT1BlocksBecomeOpaqueDXT5Blocks)
{
    // Two DXT1 blocks (8x4) in four-colour mode (colour 0 > colour 1), with
    // every index used.
    const uint8_t dxt1[16] = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x1F, 0xF8, 0xE0, 0x07, 0xE4, 0x1B, 0x4E, 0xB1};
    std::vector<uint8_t> dxt5(CalculateImageSize(12, 4, kTexFormatDXT5), 0xEE);
    ExpandDXT1BlocksToDXT5(dxt1, 8, 4, dxt5.data(), 12);
    for (int block = 0; block < 2; ++block)
    {
        uint8_t fromDXT1[16][4];
        uint8_t fromDXT5[16][4];
        DecodeDXT1Block(dxt1 + block * 8, fromDXT1);
        DecodeDXT5Block(dxt5.data() + block * 16, fromDXT5);
        for (int p = 0; p < 16; ++p)
        {
            EXPECT_EQ(0, std::memcmp(fromDXT1[p], fromDXT5[p], 3)) << block << " " << p;
            EXPECT_EQ(255, fromDXT5[p][3]) << block << " " << p;
        }
    }
    // The third destination block is beyond the source grid.
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), std::vector<uint8_t>(dxt5.begin() + 32, dxt5.end()));
}
