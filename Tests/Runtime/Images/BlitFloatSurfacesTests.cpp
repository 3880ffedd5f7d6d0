// The half and float path of the blitter: conversions to and from bytes,
// between half and float layouts, bilinear float scaling and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Images/BlitSurfaces.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Numerics/HalfConversion.h"
#include "Tests/Runtime/Images/BlitTestSurface.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Small surfaces are filled component by component or pixel by pixel, passed through BlitSurfaces,
// and read back as floats, half bit patterns or packed bytes. The fixture calls the half table
// setup before each test and holds a log capture, so a test can check both the pixels written and
// the messages raised. Plain copies may change the layout and fill in missing channels. Bilinear
// scaling is narrower: the refused pairs must leave the destination untouched and log exactly one
// of the two messages below.
const char* const kDifferentFormats = "Bilinear floating-point blitter is not supported for different pixel formats";
const char* const kOnlyRGBAFloat = "Bilinear floating-point blitter is only supported for RGBA float formats";
// Sign 0, exponent field 15 (the bias) and a zero mantissa, which is 1.0 in a 16-bit float.
constexpr uint16_t kHalfOne = 0x3C00;

BlitPixelFormat Format(int textureFormat) { return GetBlitPixelFormat(textureFormat); }

class BlitFloatSurfaces : public testing::Test
{
protected:
    // Runs ahead of each test body, so the tables are set up before the test calls FloatToHalf
    // itself or blits a half surface.
    void SetUp() override { InitHalfTables(); }
    // GoogleTest builds a new fixture object for each test, so each test has its own capture
    // object.
    LogCapture m_Log;
};
}  // namespace

TEST_F(BlitFloatSurfaces, BytesBecomeFloatsDirectlyOrThroughBGRA32)
{
    for (int sourceFormat : {kTexFormatRGBA32, kTexFormatBGRA32, kTexFormatARGB32})
    {
        BlitTestSurface source(2, 1, Format(sourceFormat));
        // Red 255, green 128, blue 0, alpha 255 in each layout's order.
        const BlitPixelFormat& f = source.Surface().format;
        // The masks choose the byte positions, so one expression serves the three layouts. RGBA32
        // gives 0xFF0080FF, while ARGB32, with alpha in the low byte, gives 0x0080FFFF. Blue's
        // mask is left out, so blue stays 0.
        const uint32_t pixel = (f.redMask & 0xFFFFFFFFu) | (f.greenMask & 0x80808080u) | f.alphaMask;
        source.SetPixel(0, 0, pixel);
        source.SetPixel(1, 0, pixel);
        BlitTestSurface destination(2, 1, Format(kTexFormatRGBAFloat));
        BlitSurfaces(destination, source, BlitCopy);
        // Pixel 1 is read rather than pixel 0, so the step from one pixel to the next counts on
        // both sides: 4 bytes in the source, 16 in the destination.
        EXPECT_EQ(1.0f, destination.Component<float>(1, 0, 0)) << sourceFormat;
        // 128 / 255 = 0.50196081: a byte is scaled by 255, not 256, so that 255 reaches exactly
        // 1.0.
        EXPECT_EQ(0.50196081f, destination.Component<float>(1, 0, 1)) << sourceFormat;
        EXPECT_EQ(0.0f, destination.Component<float>(1, 0, 2)) << sourceFormat;
        EXPECT_EQ(1.0f, destination.Component<float>(1, 0, 3)) << sourceFormat;
    }
    // A source without alpha reads as opaque; value 6 keeps alpha first.
    BlitTestSurface rgb(1, 1, Format(kTexFormatRGB565));
    // The five red bits are set and the rest clear, so red is at full scale and must read as 1.0,
    // not 31 / 32.
    rgb.SetPixel(0, 0, 0xF800);
    BlitTestSurface unnamed(1, 1, Format(kTexFormatRGBAFloatUnnamed));
    BlitSurfaces(unnamed, rgb, BlitCopy);
    // Component 0 is alpha here, 1.0 because RGB565 has none. Red and green follow in components 1
    // and 2.
    EXPECT_EQ(1.0f, unnamed.Component<float>(0, 0, 0));
    EXPECT_EQ(1.0f, unnamed.Component<float>(0, 0, 1));
    EXPECT_EQ(0.0f, unnamed.Component<float>(0, 0, 2));

    BlitTestSurface half(1, 1, Format(kTexFormatRGBAHalf));
    BlitSurfaces(half, rgb, BlitCopy);
    EXPECT_EQ(kHalfOne, half.Component<uint16_t>(0, 0, 0));
    EXPECT_EQ(0, half.Component<uint16_t>(0, 0, 1));
    EXPECT_EQ(kHalfOne, half.Component<uint16_t>(0, 0, 3));
}

TEST_F(BlitFloatSurfaces, FloatsBecomeBytesClampedAndRounded)
{
    // Out-of-range values clamp to 0 or 255 and NaN becomes 0. For 0.5 the product is 127.5, which
    // must round up to 128; plain truncation would give 127.
    struct Case
    {
        float red;
        uint32_t redByte;
    } cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.5f, 128}, {NAN, 0}, {1.0f, 255}, {0.0f, 0}};
    for (const Case& c : cases)
    {
        BlitTestSurface source(1, 1, Format(kTexFormatRFloat));
        source.SetComponent<float>(0, 0, 0, c.red);
        // The pixel is read back as a little-endian word, so alpha is the low byte and red the
        // next one. Red 128 gives 0xFFFF80FF, with the absent channels at 0xFF.
        BlitTestSurface destination(1, 1, Format(kTexFormatARGB32));
        BlitSurfaces(destination, source, BlitCopy);
        // Bytes A, R, G, B: green and blue are absent in the source.
        EXPECT_EQ(0xFFFF00FFu | c.redByte << 8, destination.Pixel(0, 0)) << c.red;
    }
    // Integer layouts outside the five byte layouts go through BGRA32.
    BlitTestSurface half(1, 1, Format(kTexFormatRGBAHalf));
    // Only green is 1.0, so the result must be the six green bits alone, 0x07E0. Alpha 0 has no
    // slot in RGB565 and must not darken the colour.
    for (int k = 0; k < 4; ++k)
        half.SetComponent<uint16_t>(0, 0, k, FloatToHalf(k == 1 ? 1.0f : 0.0f));
    BlitTestSurface rgb565(1, 1, Format(kTexFormatRGB565));
    BlitSurfaces(rgb565, half, BlitCopy);
    EXPECT_EQ(0x07E0u, rgb565.Pixel(0, 0));
}

TEST_F(BlitFloatSurfaces, HalfAndFloatChannelsConvertWithOneForMissing)
{
    BlitTestSurface red(1, 1, Format(kTexFormatRHalf));
    // 0x3800 is 0.5: exponent field 14, one below the bias, with a zero mantissa.
    red.SetComponent<uint16_t>(0, 0, 0, 0x3800);
    BlitTestSurface rgba(1, 1, Format(kTexFormatRGBAHalf));
    BlitSurfaces(rgba, red, BlitCopy);
    EXPECT_EQ(0x3800, rgba.Component<uint16_t>(0, 0, 0));
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(kHalfOne, rgba.Component<uint16_t>(0, 0, k));

    BlitTestSurface floats(1, 1, Format(kTexFormatRGBAFloat));
    // 65520 lies halfway between 65504, the largest finite half, and 65536. The expected value
    // comes from FloatToHalf, so the blitter has to agree with that function at the edge of the
    // range.
    const float values[4] = {65520.0f, 2.0f, 3.0f, 4.0f};
    for (int k = 0; k < 4; ++k)
        floats.SetComponent<float>(0, 0, k, values[k]);
    BlitTestSurface onlyRed(1, 1, Format(kTexFormatRHalf));
    BlitSurfaces(onlyRed, floats, BlitCopy);
    EXPECT_EQ(FloatToHalf(65520.0f), onlyRed.Component<uint16_t>(0, 0, 0));

    BlitTestSurface back(1, 1, Format(kTexFormatRGFloat));
    // The half surface made above is the source, so green is the 1.0 that was filled in there, now
    // widened to float.
    BlitSurfaces(back, rgba, BlitCopy);
    EXPECT_EQ(0.5f, back.Component<float>(0, 0, 0));
    EXPECT_EQ(1.0f, back.Component<float>(0, 0, 1));
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(BlitFloatSurfaces, FloatRGBAScalesBilinearly)
{
    // The values run from 0 to 3 across two pixels, equal in the four components, so a result
    // divided by 3 is the weight of the right pixel.
    BlitTestSurface source(2, 1, Format(kTexFormatRGBAFloat));
    for (int k = 0; k < 4; ++k)
    {
        source.SetComponent<float>(0, 0, k, 0.0f);
        source.SetComponent<float>(1, 0, k, 3.0f);
    }
    for (int mode : {1, 2})
    {
        BlitTestSurface destination(4, 1, Format(kTexFormatRGBAFloat));
        // Four pixels span one source interval, so the step is 0x10000 / 3 = 0x5555 after
        // truncation. The last pixel lands at 0xFFFF and is about 0.00005 short of 3.0, which the
        // tolerance of 1e-6 can tell apart.
        BlitSurfaces(destination, source, mode);
        // Positions 0, 0x5555, 0xAAAA, 0xFFFF of the way.
        const float expected[4] = {0.0f, 3.0f * (0x5555 / 65536.0f), 3.0f * (0xAAAA / 65536.0f),
                                   3.0f * (0xFFFF / 65536.0f)};
        for (uint64_t x = 0; x < 4; ++x)
            EXPECT_NEAR(expected[x], destination.Component<float>(x, 0, 2), 1e-6f) << "mode " << mode << " x " << x;
    }
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(BlitFloatSurfaces, UnsupportedScalingIsRefusedWithItsMessage)
{
    // In these rows the destination settles the message. RGBAFloat with another source layout
    // gives kDifferentFormats; another destination gives kOnlyRGBAFloat, even where the two
    // formats also differ.
    struct Case
    {
        int destination;
        int source;
        const char* message;
    } cases[] = {
        {kTexFormatRGBAHalf, kTexFormatRGBAHalf, kOnlyRGBAFloat},
        {kTexFormatRGBAFloat, kTexFormatRGBAHalf, kDifferentFormats},
        {kTexFormatRGBA32, kTexFormatRGFloat, kOnlyRGBAFloat},
        {kTexFormatRGBAFloat, kTexFormatRFloat, kDifferentFormats},
        {kTexFormatRGBAHalf, kTexFormatRGBA32, kOnlyRGBAFloat},
    };
    for (const Case& c : cases)
    {
        // The check below compares the whole message list, so messages left from the previous row
        // would fail this one.
        m_Log.Clear();
        // The sizes differ, so scaling is really asked for, and the fill bytes differ, so even one
        // copied source byte would show among the 0x77 bytes.
        BlitTestSurface source(2, 2, Format(c.source), 0x11);
        BlitTestSurface destination(3, 3, Format(c.destination), 0x77);
        BlitSurfaces(destination, source, BlitBilinearScale);
        EXPECT_EQ(std::vector<uint8_t>(destination.Bytes().size(), 0x77), destination.Bytes())
            << c.source << " to " << c.destination;
        EXPECT_EQ(std::vector<std::string>{c.message}, m_Log.Messages()) << c.source << " to " << c.destination;
    }
}
