// Pixel reads over raw texture data: conversions, wrapping, bilinear
// samples, rectangle checks and decoded regions of compressed data.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Images/TexturePixelReads.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Compared with the logged text, so a change of the message's wording has to be made here too.
constexpr const char* kUnsupported = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, "
                                     "RGBAFloat, RGBAHalf or one of supported compressed formats.";

void ExpectColor(const ColorRGBAf& expected, const ColorRGBAf& actual, const std::string& what, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.r, actual.r, tolerance) << what;
    EXPECT_NEAR(expected.g, actual.g, tolerance) << what;
    EXPECT_NEAR(expected.b, actual.b, tolerance) << what;
    EXPECT_NEAR(expected.a, actual.a, tolerance) << what;
}

// An RGBA32 row whose pixel i has red 10 i.
std::vector<uint8_t> RedRamp(int width)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4, 255);
    for (int i = 0; i < width; ++i)
        pixels[i * 4] = static_cast<uint8_t>(10 * i);
    return pixels;
}

// ETC individual-mode blocks of one colour (table 0, selector 0: +2).
const std::vector<uint8_t> kFourETCBlocks = {
    0xFF, 0x00, 0x00, 0x00, 0, 0, 0, 0,  // red
    0x00, 0xFF, 0x00, 0x00, 0, 0, 0, 0,  // green
    0x00, 0x00, 0xFF, 0x00, 0, 0, 0, 0,  // blue
    0x88, 0x88, 0x88, 0x00, 0, 0, 0, 0,  // grey
};

// DXT5 blocks: opaque alpha, colour 0 = the given 565 colour, every index 0.
std::vector<uint8_t> FourDXT5Blocks()
{
    const uint16_t colors[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<uint8_t> blocks;
    for (uint16_t color : colors)
    {
        // Eight bytes of alpha come first, two end points of 255 and zero indices, then colour 0
        // with its low byte first. Red 0xF800 is therefore stored as 00 F8.
        const uint8_t block[16] = {
            255, 255, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>(color >> 8),
            0,   0,   0, 0, 0, 0};
        blocks.insert(blocks.end(), block, block + 16);
    }
    return blocks;
}
}  // namespace

TEST(TexturePixelReads, ImageReferencePixelConvertsEachReadableFormat)
{
    struct Case
    {
        const char* what;
        int format;
        std::vector<uint8_t> bytes;
        ColorRGBAf expected;
    };
    const float k = 1.0f / 255.0f;
    const float n = 1.0f / 15.0f;
    // Low byte first: 00 3C is 0x3C00, the half for 1. The table row below builds its vector from
    // a pair of pointers, so it copies these eight bytes.
    const uint8_t halfOneAndTwo[8] = {0x00, 0x3C, 0x00, 0x40, 0x00, 0x38, 0x00, 0x3C};  // 1, 2, 0.5, 1
    const float floats[4] = {0.25f, -1.0f, 8.0f, 1.0f};
    std::vector<uint8_t> floatBytes(16);
    std::memcpy(floatBytes.data(), floats, 16);
    // Packed 16-bit formats are read low byte first: 21 43 is 0x4321, so ARGB4444 has alpha 4 and
    // red 3, while RGBA4444 has red 4 and alpha 1. For RGB565, 01 84 is 0x8401; its fields widen
    // by repeating their top bits, so 16 becomes 16 * 8 + 4 = 132 and 32 becomes 32 * 4 + 2 = 130.
    // Formats without alpha read as alpha 1, and Alpha8 reads as white.
    const Case cases[] = {
        {"Alpha8", kTexFormatAlpha8, {51}, {1, 1, 1, 51 * k}},
        {"ARGB4444", kTexFormatARGB4444, {0x21, 0x43}, {3 * n, 2 * n, 1 * n, 4 * n}},
        {"RGBA4444", kTexFormatRGBA4444, {0x21, 0x43}, {4 * n, 3 * n, 2 * n, 1 * n}},
        {"RGB24", kTexFormatRGB24, {1, 2, 3}, {1 * k, 2 * k, 3 * k, 1}},
        {"format 8", kTexFormatRGB24Unnamed, {1, 2, 3}, {3 * k, 2 * k, 1 * k, 1}},
        {"RGBA32", kTexFormatRGBA32, {1, 2, 3, 4}, {1 * k, 2 * k, 3 * k, 4 * k}},
        {"ARGB32", kTexFormatARGB32, {1, 2, 3, 4}, {2 * k, 3 * k, 4 * k, 1 * k}},
        {"BGRA32", kTexFormatBGRA32, {1, 2, 3, 4}, {3 * k, 2 * k, 1 * k, 4 * k}},
        // Red 16 (132), green 32 (130), blue 1 (8).
        {"RGB565", kTexFormatRGB565, {0x01, 0x84}, {132 * k, 130 * k, 8 * k, 1}},
        {"RGBAHalf", kTexFormatRGBAHalf, {halfOneAndTwo, halfOneAndTwo + 8}, {1, 2, 0.5f, 1}},
        {"RGBAFloat", kTexFormatRGBAFloat, floatBytes, {0.25f, -1, 8, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = c.bytes;
        // Every case gets 16 bytes, enough for the row size given to the view below and for the
        // largest pixel, RGBAFloat.
        bytes.resize(16);
        const ImageReference view(1, 1, 16, c.format, bytes.data());
        ExpectColor(c.expected, GetImageReferencePixel(view, 0, 0), c.what);
        // The same bytes go through the raw-data entry point, which must agree with the image
        // view.
        ExpectColor(c.expected, GetTexturePixel(bytes.data(), 1, 1, c.format, true, 0, 0), c.what);
    }
}

TEST(TexturePixelReads, FormatsWithoutAReaderAreRefusedWithWhite)
{
    std::vector<uint8_t> bytes(64, 0x10);
    for (int format : {int{kTexFormatRGBAFloatUnnamed}, int{kTexFormatRFloat}})
    {
        LogCapture log;
        const ImageReference view(1, 1, 16, format, bytes.data());
        // The refusal shows only in the log and in a white result, because this function has no
        // return value for failure.
        ExpectColor({1, 1, 1, 1}, GetImageReferencePixel(view, 0, 0), std::to_string(format));
        EXPECT_EQ(1u, log.Count(kUnsupported)) << format;
    }
    // ARGB4444 reads as a single pixel but not as a rectangle.
    LogCapture log;
    ColorRGBAf colors[1];
    // The 2x2 image and the 1x1 rectangle are valid, so the format is the only reason left to
    // refuse.
    EXPECT_FALSE(GetTexturePixels(bytes.data(), 2, 2, kTexFormatARGB4444, 0, 0, 1, 1, colors));
    EXPECT_EQ(1u, log.Count(kUnsupported));
    const ImageReference view(1, 1, 16, kTexFormatARGB4444, bytes.data());
    ExpectColor({0, 1 / 15.0f, 0, 1 / 15.0f}, GetImageReferencePixel(view, 0, 0), "ARGB4444");

    // ATC and ASTC have no decoder.
    for (int format : {int{kTexFormatATC_RGB4}, int{kTexFormatATC_RGBA8}, int{kTexFormatASTC_RGBA_6x6}})
    {
        LogCapture refused;
        ExpectColor({1, 1, 1, 1}, GetTexturePixel(bytes.data(), 4, 4, format, true, 1, 1), std::to_string(format));
        ColorRGBA32 pixels[4];
        EXPECT_FALSE(GetTexturePixels32(bytes.data(), 4, 4, format, 0, 0, 2, 2, pixels)) << format;
        // One message from the single-pixel read and one from the rectangle read.
        EXPECT_EQ(2u, refused.Count(kUnsupported)) << format;
    }
}

TEST(TexturePixelReads, RectangleChecksLogTheLastFailingTest)
{
    struct Case
    {
        int x, y, width, height;
        const char* message;
    };
    // The tests do not stop at the first failure; a later one replaces the message. With x = -1
    // and y = -2 only the y message remains, -1 + 10 > 8 wins over -1 < 0, and at (7, 3) the
    // height message wins although 7 + 2 > 8 fails as well. Reordering the tests would change
    // these texts. In the overflow rows, 2147483647 + 2147483647 would wrap to -2 in 32 bits and
    // pass as being inside.
    const Case cases[] = {
        {0, 0, 0, 1, "Width and height must be positive"},
        {0, 0, 1, -3, "Width and height must be positive"},
        {-1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
        {0, -2, 2, 2, "Texture rectangle is out of bounds (-2 < 0)"},
        {-1, -2, 2, 2, "Texture rectangle is out of bounds (-2 < 0)"},
        {-1, 0, 10, 2, "Texture rectangle is out of bounds (-1 + 10 > 8)"},
        {7, 3, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        // Sums that overflow 32 bits.
        {INT_MAX, 0, INT_MAX, 1, "Texture rectangle is out of bounds (2147483647 + 2147483647 > 8)"},
        {0, 2, 1, INT_MAX, "Texture rectangle is out of bounds (2 + 2147483647 > 4)"},
    };
    const std::vector<uint8_t> data(8 * 4 * 4, 0);
    for (const Case& c : cases)
    {
        LogCapture log;
        // Four elements are enough even for the huge rectangles, since a refused call must return
        // before it writes.
        ColorRGBAf colors[4];
        ColorRGBA32 colors32[4];
        EXPECT_FALSE(GetTexturePixels(data.data(), 8, 4, kTexFormatRGBA32, c.x, c.y, c.width, c.height, colors));
        EXPECT_FALSE(GetTexturePixels32(data.data(), 8, 4, kTexFormatRGBA32, c.x, c.y, c.width, c.height, colors32));
        // Fatal on purpose: the two lookups below need both messages, one from each function.
        ASSERT_EQ(2u, log.Messages().size()) << c.message;
        EXPECT_EQ(c.message, log.Messages()[0]);
        EXPECT_EQ(c.message, log.Messages()[1]);
    }
}

TEST(TexturePixelReads, RectanglesConvertRowByRow)
{
    // RGBAFloat clamps and rounds to bytes.
    const float pixel[4] = {1.5f, -0.2f, 0.5f, 1.0f};
    ColorRGBA32 rounded;
    ASSERT_TRUE(
        GetTexturePixels32(reinterpret_cast<const uint8_t*>(pixel), 1, 1, kTexFormatRGBAFloat, 0, 0, 1, 1, &rounded));
    // 1.5 clamps to 255 and -0.2 to 0, while 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(ColorRGBA32(255, 0, 128, 255), rounded);

    // Alpha8 as 32-bit colours keeps white colour; RGB565 its expanded bytes.
    const uint8_t alpha[4] = {0, 50, 100, 150};
    ColorRGBA32 alphas[2];
    // Pixel (1, 1) of the 2x2 image is byte 3, the value 150.
    ASSERT_TRUE(GetTexturePixels32(alpha, 2, 2, kTexFormatAlpha8, 1, 1, 1, 1, alphas));
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 150), alphas[0]);
    const uint8_t rgb565[2] = {0x01, 0x84};
    ASSERT_TRUE(GetTexturePixels32(rgb565, 1, 1, kTexFormatRGB565, 0, 0, 1, 1, alphas));
    EXPECT_EQ(ColorRGBA32(132, 130, 8, 255), alphas[0]);

    // A 2x2 rectangle at (1, 0) of a 4x2 ARGB32 image.
    std::vector<uint8_t> argb(4 * 2 * 4);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = static_cast<uint8_t>(i);
    ColorRGBA32 block[4];
    // Each byte equals its own offset. Pixel (1, 0) holds 4, 5, 6, 7 as alpha, red, green, blue
    // and so becomes (5, 6, 7, 4). The second row of the rectangle starts 16 bytes later, at 20,
    // which proves that the step between rows is the image's width and not the rectangle's.
    ASSERT_TRUE(GetTexturePixels32(argb.data(), 4, 2, kTexFormatARGB32, 1, 0, 2, 2, block));
    EXPECT_EQ(ColorRGBA32(5, 6, 7, 4), block[0]);
    EXPECT_EQ(ColorRGBA32(9, 10, 11, 8), block[1]);
    EXPECT_EQ(ColorRGBA32(21, 22, 23, 20), block[2]);
    ColorRGBAf floats[4];
    ASSERT_TRUE(GetTexturePixels(argb.data(), 4, 2, kTexFormatARGB32, 1, 0, 2, 2, floats));
    ExpectColor({25 / 255.0f, 26 / 255.0f, 27 / 255.0f, 24 / 255.0f}, floats[3], "last pixel");
}

TEST(TexturePixelReads, OutsideCoordinatesRepeatOrClamp)
{
    const std::vector<uint8_t> row = RedRamp(8);
    // Pixel -1 repeats to pixel 7, red 70; with clamping it becomes pixel 0.
    EXPECT_FLOAT_EQ(70 / 255.0f, GetTexturePixel(row.data(), 8, 1, kTexFormatRGBA32, false, -1, 0).r);
    EXPECT_FLOAT_EQ(0.0f, GetTexturePixel(row.data(), 8, 1, kTexFormatRGBA32, true, -1, 0).r);
    // 17 repeats to 17 - 2 * 8 = 1, and row 3 of a one-row image to row 0.
    EXPECT_FLOAT_EQ(10 / 255.0f, GetTexturePixel(row.data(), 8, 1, kTexFormatRGBA32, false, 17, 3).r);
    // The extreme coordinates must clamp to pixel 7 and row 0 without overflowing on the way.
    EXPECT_FLOAT_EQ(70 / 255.0f, GetTexturePixel(row.data(), 8, 1, kTexFormatRGBA32, true, INT_MAX, INT_MIN).r);
}

TEST(TexturePixelReads, BilinearTexelCentresSitAtWholeMultiples)
{
    const std::vector<uint8_t> row = RedRamp(4);
    struct Case
    {
        const char* what;
        bool clamp;
        float u;
        // The expected red from 0 to 255. A negative value means that the result only has to be
        // finite.
        float red;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The position is u times the width, with no half-texel shift: 0.5 * 4 = 2 hits texel 2
    // exactly, and 0.5625 * 4 = 2.25 gives 20 + 0.25 * 10 = 22.5. At 0.875 the position is 3.5;
    // repeating blends texel 3 with texel 0, (30 + 0) / 2 = 15, whereas clamping holds the last
    // texel at 30.
    const Case cases[] = {
        {"u 0.5 is texel 2", true, 0.5f, 20},       {"a quarter of the way to texel 3", true, 0.5625f, 22.5f},
        {"clamped past the edge", true, 0.99f, 30}, {"repeated past the edge blends with texel 0", false, 0.875f, 15},
        {"not a number reads as 0", false, nan, 0}, {"infinity reads as 0", true, infinity, 0},
        {"huge and clamped", true, 1e30f, 30},      {"huge and repeated", false, -1e30f, -1},
    };
    for (const Case& c : cases)
    {
        const ColorRGBAf color = GetTexturePixelBilinear(row.data(), 4, 1, kTexFormatRGBA32, c.clamp, c.u, 0.0f);
        // Checked for every row, as a coordinate that is not finite must not leak into the colour.
        EXPECT_TRUE(std::isfinite(color.r)) << c.what;
        if (c.red >= 0)
        {
            EXPECT_NEAR(c.red / 255.0f, color.r, 1e-5f) << c.what;
        }
    }
}

TEST(TexturePixelReads, CompressedRegionsCoverTheirWholeBlocks)
{
    // A 4x4 rectangle at (2, 2) of an 8x8 DXT5 image decodes the 8x8 region
    // from (0, 0).
    const std::vector<uint8_t> dxt5 = FourDXT5Blocks();
    // The rectangle covers columns and rows 2 to 5 and so touches all four blocks; widened to
    // block borders it becomes 0 to 7 on both axes.
    const DecodedTextureRegion region = DecompressTextureRegionToRGBA32(dxt5.data(), 8, 8, kTexFormatDXT5, 2, 2, 4, 4);
    ASSERT_NE(nullptr, region.GetPixels());
    EXPECT_EQ(8, region.GetWidth());
    EXPECT_EQ(4, region.GetStep());
    EXPECT_EQ(region.GetPixels(), region.PixelAt(0, 0));
    ColorRGBA32 block[16];
    // The output is four pixels wide and starts at (2, 2): entry 0 lies in the red block, entry 2
    // is (4, 2) in the green one, entry 8 is (2, 4) in the blue one and entry 15 is (5, 5) in the
    // white one.
    ASSERT_TRUE(GetTexturePixels32(dxt5.data(), 8, 8, kTexFormatDXT5, 2, 2, 4, 4, block));
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), block[0]);
    EXPECT_EQ(ColorRGBA32(0, 255, 0, 255), block[2]);
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), block[8]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), block[15]);

    // Columns 0-3 of a block row come from its first block.
    struct Case
    {
        int x, y;
        ColorRGBA32 expected;
    };
    // One pixel from each block, in the order red, green, blue, grey.
    const Case cases[] = {
        {1, 1, {255, 2, 2, 255}}, {5, 1, {2, 255, 2, 255}}, {1, 5, {2, 2, 255, 255}}, {6, 7, {138, 138, 138, 255}}};
    for (const Case& c : cases)
    {
        const ColorRGBAf color = GetTexturePixel(kFourETCBlocks.data(), 8, 8, kTexFormatETC2_RGB, true, c.x, c.y);
        EXPECT_EQ(c.expected, color.ToRGBA32()) << c.x << ", " << c.y;
        ColorRGBA32 single;
        // The same bytes are read as ETC here and as ETC2 above. Individual-mode blocks mean the
        // same in both, so one expected colour serves both reads.
        ASSERT_TRUE(GetTexturePixels32(kFourETCBlocks.data(), 8, 8, kTexFormatETC_RGB4, c.x, c.y, 1, 1, &single));
        EXPECT_EQ(c.expected, single) << c.x << ", " << c.y;
    }
    // An inner bilinear square of compressed data halfway between blocks.
    const ColorRGBAf mixed =
        GetTexturePixelBilinear(kFourETCBlocks.data(), 8, 8, kTexFormatETC2_RGB, true, 3.5f / 8, 1.0f / 8);
    // 3.5 / 8 lies halfway between column 3, red 255 in the first block, and column 4, red 2 in
    // the second, so the two samples come from different blocks. The row position is exactly 1 and
    // adds no blending.
    EXPECT_NEAR((255 + 2) / 2.0f / 255.0f, mixed.r, 1e-5f);
}

TEST(TexturePixelReads, DecodeValuesFollowTheLightmapFormat)
{
    struct Case
    {
        int format;
        bool linear;
        float intensity;
        Vector4f expected;
    };
    // Format 0 passes the intensity through. In linear mode it is converted from gamma: 0.02 uses
    // the straight part, divided by 12.92, 0.5 the sRGB curve, and 2.0, above 1, the plain power 2
    // ^ 2.2 = 4.5948. Formats 1 and 7 double the intensity, 1.5 to 3. Formats 2 and 5 multiply it
    // by 5, and the linear row expects 5 ^ 2.2 = 34.493 with an exponent of 2.2 in place of 1.
    // Format 4 and the remaining rows, the unknown 99 among them, expect fixed values despite an
    // intensity of 3.
    const Case cases[] = {
        {0, false, 0.5f, {0.5f, 0.01f, 0, 0}},
        {0, true, 0.5f, {0.21404114f, 0.01f, 0, 0}},
        {0, true, 0.02f, {0.02f / 12.92f, 0.01f, 0, 0}},
        {0, true, 2.0f, {4.5947934f, 0.01f, 0, 0}},
        {1, true, 1.5f, {3, 0.01f, 0, 0}},
        {7, false, 1, {2, 0.01f, 0, 0}},
        {2, false, 1, {5, 1, 0, 0}},
        {5, false, 0.5f, {2.5f, 1, 0, 0}},
        {2, true, 1, {34.493244f, 2.2f, 0, 0}},
        {4, true, 3, {2, 0.01f, -1, 0}},
        {3, false, 3, {1, 0.01f, 0, 0}},
        {6, true, 3, {1, 0.01f, 0, 0}},
        {99, true, 3, {1, 0.01f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const Vector4f values = GetTextureDecodeValues(c.format, c.linear, c.intensity);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((&c.expected.x)[i], (&values.x)[i], 1e-5f) << "format " << c.format << " value " << i;
    }
}

TEST(TexturePixelReads, FloatToHalfArrayTruncates)
{
    const float floats[] = {1.0f, 65535.0f, 1e-8f, -2.0f, 1e6f};
    uint16_t halves[5] = {};
    FloatToHalfArray(gFloatToHalfTables, 5, floats, halves);
    EXPECT_EQ(0x3C00, halves[0]);
    // The largest finite half is 65504. Cutting off the extra bits of 65535 stays there, while
    // rounding to nearest would give infinity, 0x7C00.
    EXPECT_EQ(0x7BFF, halves[1]);
    // 1e-8 is below the smallest half, about 6e-8, and becomes zero.
    EXPECT_EQ(0, halves[2]);
    EXPECT_EQ(0xC000, halves[3]);
    // 1e6 is beyond the range of a half and becomes infinity instead of the largest finite value.
    EXPECT_EQ(0x7C00, halves[4]);
}
