// Copies between images with conversion between the uncompressed formats.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// One pixel of `format` holding the bytes given.
std::vector<uint8_t> Convert(int from, const std::vector<uint8_t>& pixel, int to)
{
    std::vector<uint8_t> source = pixel;
    std::vector<uint8_t> result(static_cast<size_t>(GetBytesPerPixel(to)), 0xCD);
    ImageReference in(1, 1, static_cast<int>(source.size()), from, source.data());
    ImageReference out(1, 1, static_cast<int>(result.size()), to, result.data());
    EXPECT_TRUE(BlitImage(in, out));
    return result;
}
}  // namespace

TEST(ImageReference, PixelsConvertBetweenFormats)
{
    struct Case
    {
        const char* what;
        int from;
        std::vector<uint8_t> source;
        int to;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"RGBA32 to BGRA32 swaps red and blue", kTexFormatRGBA32, {10, 20, 30, 40}, kTexFormatBGRA32, {30, 20, 10, 40}},
        {"BGRA32 to RGBA32", kTexFormatBGRA32, {30, 20, 10, 40}, kTexFormatRGBA32, {10, 20, 30, 40}},
        {"ARGB32 puts alpha first", kTexFormatRGBA32, {10, 20, 30, 40}, kTexFormatARGB32, {40, 10, 20, 30}},
        {"RGB24 gains opaque alpha", kTexFormatRGB24, {1, 2, 3}, kTexFormatRGBA32, {1, 2, 3, 255}},
        {"RGBA32 to RGB565 red", kTexFormatRGBA32, {255, 0, 0, 255}, kTexFormatRGB565, {0x00, 0xF8}},
        {"RGB565 green to RGBA32", kTexFormatRGB565, {0xE0, 0x07}, kTexFormatRGBA32, {0, 255, 0, 255}},
        {"RGBA4444 words have alpha at the bottom", kTexFormatRGBA32, {255, 0, 0, 0}, kTexFormatRGBA4444,
         {0x00, 0xF0}},
        {"ARGB4444 words have alpha on top", kTexFormatRGBA32, {0, 0, 0, 255}, kTexFormatARGB4444, {0x00, 0xF0}},
        {"Alpha8 keeps only alpha", kTexFormatRGBA32, {1, 2, 3, 77}, kTexFormatAlpha8, {77}},
        {"Alpha8 reads as white", kTexFormatAlpha8, {77}, kTexFormatRGBA32, {255, 255, 255, 77}},
        {"half 1.0 is 0x3C00", kTexFormatRGBA32, {255, 0, 0, 255}, kTexFormatRHalf, {0x00, 0x3C}},
        {"half 0.5 back to bytes", kTexFormatRHalf, {0x00, 0x38}, kTexFormatRGBA32, {128, 0, 0, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Convert(c.from, c.source, c.to)) << c.what;
}

TEST(ImageReference, FloatsSurviveARoundTripThroughHalves)
{
    const float values[4] = {0.25f, -2.0f, 1024.0f, 1.0f / 3.0f};
    std::vector<uint8_t> halves(8);
    std::vector<float> back(4);
    ImageReference floats(1, 1, 16, kTexFormatRGBAFloat, const_cast<float*>(values));
    ImageReference half(1, 1, 8, kTexFormatRGBAHalf, halves.data());
    ImageReference result(1, 1, 16, kTexFormatRGBAFloat, back.data());
    ASSERT_TRUE(BlitImage(floats, half));
    ASSERT_TRUE(BlitImage(half, result));
    EXPECT_FLOAT_EQ(0.25f, back[0]);
    EXPECT_FLOAT_EQ(-2.0f, back[1]);
    EXPECT_FLOAT_EQ(1024.0f, back[2]);
    EXPECT_NEAR(1.0f / 3.0f, back[3], 1e-3f);
}

TEST(ImageReference, RowsFollowEachImagesRowBytes)
{
    // 2x2 RGB24 rows padded to 8 bytes, into tightly packed RGBA32.
    uint8_t source[16] = {1, 1, 1, 2, 2, 2, 0xEE, 0xEE, 3, 3, 3, 4, 4, 4, 0xEE, 0xEE};
    uint8_t result[16] = {};
    ImageReference in(2, 2, 8, kTexFormatRGB24, source);
    ImageReference out(2, 2, 8, kTexFormatRGBA32, result);
    ASSERT_TRUE(BlitImage(in, out));
    EXPECT_EQ(3, result[8]);
    EXPECT_EQ(4, result[12]);
    EXPECT_EQ(255, result[15]);
}

TEST(ImageReference, CompressedUnknownOrTooSmallImagesAreRefused)
{
    uint8_t bytes[64] = {};
    struct Case
    {
        const char* what;
        ImageReference source;
        ImageReference destination;
    };
    const Case cases[] = {
        {"compressed source", {4, 4, 8, kTexFormatDXT1, bytes}, {4, 4, 16, kTexFormatRGBA32, bytes}},
        {"unknown destination", {4, 4, 16, kTexFormatRGBA32, bytes}, {4, 4, 16, 99, bytes}},
        {"rows shorter than the width", {4, 4, 8, kTexFormatRGBA32, bytes}, {4, 4, 16, kTexFormatRGBA32, bytes}},
        {"no pixels", {4, 4, 16, kTexFormatRGBA32, nullptr}, {4, 4, 16, kTexFormatRGBA32, bytes}},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ImageReference destination = c.destination;
        EXPECT_FALSE(BlitImage(c.source, destination)) << c.what;
        EXPECT_EQ(1u, log.Count("BlitImage:")) << c.what;
    }
}

TEST(ImageReference, BuffersOwnZeroedPixels)
{
    ImageBuffer image(3, 2, kTexFormatRGB24);
    ASSERT_NE(nullptr, image.GetImageData());
    EXPECT_EQ(9, image.GetRowBytes());
    EXPECT_EQ(0, image.GetRowPtr(1)[8]);
    ImageBuffer moved(std::move(image));
    EXPECT_EQ(nullptr, image.GetImageData());
    EXPECT_EQ(3, moved.GetWidth());
    EXPECT_EQ(nullptr, ImageBuffer(4, 4, 99).GetImageData());
}
