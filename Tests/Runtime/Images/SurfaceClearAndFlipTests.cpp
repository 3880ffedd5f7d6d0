// Clearing surfaces to a colour by channel and flipping their rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Images/SurfaceClearAndFlip.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/Images/BlitTestSurface.h"
#include "Tests/Support/LogCapture.h"

// Each row fills a small surface with one value, clears it under a channel mask, and expects the
// same result in all six pixels. The clear colour is written as 0xAARRGGBB, so 0x80000000 carries
// only an alpha of 0x80.
TEST(SurfaceClearAndFlip, ClearConvertsTheColourPerChannel)
{
    struct Case
    {
        const char* what;
        const BlitPixelFormat& format;
        uint32_t before;
        uint32_t colour;
        uint32_t channels;
        // The expected pixel in the format's own packing. For RGB565, 0x80 keeps its top bits as
        // 16, 32 and 16, and 16 << 11 | 32 << 5 | 16 is 0x8410. For RGBA4444, 0x5FA0B0C0 keeps the
        // nibbles A, B, C and alpha 5, giving 0xABC5.
        uint32_t after;
    } cases[] = {
        {"RGB565 colour", kBlitRGB565, 0x0000, 0xFF808080u, kClearColor, 0x8410},
        {"RGB565 has no alpha", kBlitRGB565, 0x1234, 0xFF808080u, kClearAlpha, 0x1234},
        {"BGRA32 alpha only", kBlitBGRA32, 0x11223344u, 0x80000000u, kClearAlpha, 0x80223344u},
        {"Alpha8 colour changes nothing", kBlitAlpha8, 0x42, 0xFFFFFFFFu, kClearColor, 0x42},
        {"Alpha8 alpha", kBlitAlpha8, 0x42, 0x9A000000u, kClearAlpha, 0x9A},
        {"ARGB4444 both", kBlitARGB4444, 0x0000, 0xFFFFFFFFu, kClearColor | kClearAlpha, 0xFFFF},
        {"Gray8 takes the luminance", kBlitGray8, 0x00, 0xFFFF0000u, kClearColor, 76},
        {"RGB24 bytes", kBlitRGB24, 0x000000, 0x00102030u, kClearColor, 0x302010},
        {"RGBA4444 keeps top bits", kBlitRGBA4444, 0x0000, 0x5FA0B0C0u, kClearColor | kClearAlpha, 0xABC5},
    };
    for (const Case& c : cases)
    {
        BlitTestSurface surface(3, 2, c.format);
        for (uint64_t y = 0; y < 2; ++y)
            for (uint64_t x = 0; x < 3; ++x)
                surface.SetPixel(x, y, c.before);
        ClearSurface(surface, c.colour, c.channels);
        for (uint64_t y = 0; y < 2; ++y)
            for (uint64_t x = 0; x < 3; ++x)
                EXPECT_EQ(c.after, surface.Pixel(x, y)) << c.what;
    }
}

TEST(SurfaceClearAndFlip, ClearRefusesHalfAndFloatSurfaces)
{
    LogCapture log;
    BlitTestSurface surface(2, 2, GetBlitPixelFormat(kTexFormatRGBAHalf), 0x33);
    ClearSurface(surface, 0xFFFFFFFFu, kClearColor | kClearAlpha);
    // Two by two pixels of four 16-bit channels are 32 bytes, and a refused clear must leave all
    // of them at the fill value.
    EXPECT_EQ(std::vector<uint8_t>(32, 0x33), surface.Bytes());
    // Comparing the whole list also proves that the refusal is logged once and nothing else is.
    EXPECT_EQ(std::vector<std::string>{"Clearing float images not supported in player"}, log.Messages());
}

TEST(SurfaceClearAndFlip, FlipSwapsRowsAndLeavesPaddingAlone)
{
    for (int textureFormat : {kTexFormatRGB24, kTexFormatRGBAHalf, kTexFormatRGBAFloat, kTexFormatAlpha8,
                              kTexFormatRGB565, kTexFormatBGRA32})
    {
        const BlitPixelFormat format = GetBlitPixelFormat(textureFormat);
        const uint64_t pixelBytes = format.BytesPerPixel();
        constexpr uint64_t kWidth = 2;
        constexpr uint64_t kRows = 3;
        constexpr uint64_t kPadding = 3;
        // Rows are wider than their pixels: RGB24 takes 2 * 3 + 3 = 9 bytes. The largest format
        // gives 3 * 35 = 105 bytes in total, so the numbering below never wraps and each byte is
        // unique.
        const uint64_t rowBytes = kWidth * pixelBytes + kPadding;
        std::vector<uint8_t> bytes(rowBytes * kRows);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i);
        const std::vector<uint8_t> before = bytes;
        FlipSurfaceVertically(BlitSurface(kWidth, kRows, rowBytes, format, bytes.data()));
        for (uint64_t row = 0; row < kRows; ++row)
            for (uint64_t i = 0; i < rowBytes; ++i)
            {
                const bool padding = i >= kWidth * pixelBytes;
                // Pixel bytes come from the mirrored row, padding from the same row. In RGB24,
                // byte 0 of row 0 must now hold 18 from row 2, while padding byte 6 still holds 6.
                // The middle row maps to itself.
                const uint64_t from = padding ? row : kRows - 1 - row;
                EXPECT_EQ(before[from * rowBytes + i], bytes[row * rowBytes + i])
                    << textureFormat << " row " << row << " byte " << i;
            }
    }
    // One row stays as it is; a surface without pixels is ignored.
    std::vector<uint8_t> one = {1, 2, 3, 4};
    FlipSurfaceVertically(BlitSurface(1, 1, 4, kBlitBGRA32, one.data()));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), one);
    // Two rows are used so that there would be a pair to swap, which makes the null pixel pointer
    // matter.
    FlipSurfaceVertically(BlitSurface(1, 2, 4, kBlitBGRA32, nullptr));
}
