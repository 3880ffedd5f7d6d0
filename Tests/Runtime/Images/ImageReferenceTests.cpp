// Image views and owning images: the view invariant, conversion through the
// blitter, clipping, re-describing and reformatting images, and a round
// trip between every pair of image formats.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// One pixel of `format` holding the bytes given.
std::vector<uint8_t> Convert(int from, const std::vector<uint8_t>& pixel, int to)
{
    // The caller's pixel is const while the view is given a writable pointer, so the view is laid
    // over a copy.
    std::vector<uint8_t> source = pixel;
    // The 0xCD fill makes a byte that the blit leaves unwritten show up in the comparison, where a
    // zero could pass for a real channel value.
    std::vector<uint8_t> result(static_cast<size_t>(GetBytesPerPixel(to)), 0xCD);
    // With a single row, the row bytes are simply the size of the whole pixel.
    ImageReference in(1, 1, static_cast<int>(source.size()), from, source.data());
    ImageReference out(1, 1, static_cast<int>(result.size()), to, result.data());
    out.BlitImage(in);
    return result;
}

// The round-trip test runs each ordered pair of these, so a format added here is tested as first
// and as second step against all the others. It needs a layout from GetBlitPixelFormat, which
// sizes its buffers.
const int kImageFormats[] = {
    kTexFormatAlpha8,   kTexFormatARGB4444,         kTexFormatRGB24,   kTexFormatRGBA32,
    kTexFormatARGB32,   kTexFormatRGBAFloatUnnamed, kTexFormatRGB565,  kTexFormatRGB24Unnamed,
    kTexFormatRGBA4444, kTexFormatBGRA32,           kTexFormatRHalf,   kTexFormatRGHalf,
    kTexFormatRGBAHalf, kTexFormatRFloat,           kTexFormatRGFloat, kTexFormatRGBAFloat,
    kTexFormatYUY2,     kTexFormatABGR32Frame,
};

// A view with a buffer of its own, for any image format (1000 included).
struct OwnedView
{
    // Rows are tightly packed, and 16 zero bytes follow the last one: a 5x3 RGBA32 view has
    // 20-byte rows and a buffer of 60 + 16 = 76 bytes.
    OwnedView(int width, int height, int format)
        : bytes(static_cast<size_t>(width * height) * GetBlitPixelFormat(format).BytesPerPixel() + 16, 0),
          view(width, height, width * static_cast<int>(GetBlitPixelFormat(format).BytesPerPixel()), format,
               bytes.data())
    {}
    // Must stay declared before `view`: members are constructed in declaration order, and the view
    // takes its pointer from this vector. Resizing the vector later could leave the view pointing
    // at freed memory.
    std::vector<uint8_t> bytes;
    ImageReference view;
};

// Channels red, green, blue, alpha of a layout: present, and how many bits
// of precision they keep.
struct ChannelPrecision
{
    bool present[4];
    int bits[4];
};

// Tells the round-trip test which channels it can compare for a format and how closely. The result
// is indexed in RGBA32 byte order, so index c here matches byte c of a decoded pixel.
ChannelPrecision PrecisionOf(int format)
{
    const BlitPixelFormat layout = GetBlitPixelFormat(format);
    const uint32_t masks[4] = {layout.redMask, layout.greenMask, layout.blueMask, layout.alphaMask};
    // Same channel order as `masks`; the two arrays are read with one index, so they have to
    // change together.
    const int slots[4] = {kBlitSlotRed, kBlitSlotGreen, kBlitSlotBlue, kBlitSlotAlpha};
    ChannelPrecision precision{};
    for (int c = 0; c < 4; ++c)
    {
        precision.present[c] = masks[c] != 0;
        // Layouts that are not integer count as 8 bits, because the comparison takes place in
        // RGBA32 bytes. The width of an absent channel has no effect, since the caller skips that
        // channel.
        precision.bits[c] = layout.Has(kPixelInteger) ? layout.channelWidth[slots[c]] : 8;
    }
    // Gray/alpha layouts hold no colour.
    if (layout.Has(kPixelGrayAlpha))
        precision.present[0] = precision.present[1] = precision.present[2] = false;
    return precision;
}
}  // namespace

// Each case blits one pixel and compares the raw bytes of the result, so it checks byte order as
// well as channel values.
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
    // The 16-bit words are written low byte first. Full red in RGB565 is 31 << 11 = 0xF800, hence
    // {0x00, 0xF8}. Half 0.5 is 0x3800 and scales to 127.5, which is expected to round up to 128.
    const Case cases[] = {
        {"RGBA32 to BGRA32 swaps red and blue", kTexFormatRGBA32, {10, 20, 30, 40}, kTexFormatBGRA32, {30, 20, 10, 40}},
        {"BGRA32 to RGBA32", kTexFormatBGRA32, {30, 20, 10, 40}, kTexFormatRGBA32, {10, 20, 30, 40}},
        {"ARGB32 puts alpha first", kTexFormatRGBA32, {10, 20, 30, 40}, kTexFormatARGB32, {40, 10, 20, 30}},
        {"RGB24 gains opaque alpha", kTexFormatRGB24, {1, 2, 3}, kTexFormatRGBA32, {1, 2, 3, 255}},
        {"format 8 is blue, green, red", kTexFormatRGB24Unnamed, {1, 2, 3}, kTexFormatRGBA32, {3, 2, 1, 255}},
        {"RGBA32 to RGB565 red", kTexFormatRGBA32, {255, 0, 0, 255}, kTexFormatRGB565, {0x00, 0xF8}},
        {"RGB565 green to RGBA32", kTexFormatRGB565, {0xE0, 0x07}, kTexFormatRGBA32, {0, 255, 0, 255}},
        {"RGBA4444 words have alpha at the bottom", kTexFormatRGBA32, {255, 0, 0, 0}, kTexFormatRGBA4444, {0x00, 0xF0}},
        {"ARGB4444 words have alpha on top", kTexFormatRGBA32, {0, 0, 0, 255}, kTexFormatARGB4444, {0x00, 0xF0}},
        {"Alpha8 keeps only alpha", kTexFormatRGBA32, {1, 2, 3, 77}, kTexFormatAlpha8, {77}},
        {"Alpha8 reads as black with its alpha", kTexFormatAlpha8, {77}, kTexFormatRGBA32, {0, 0, 0, 77}},
        {"half 1.0 is 0x3C00", kTexFormatRGBA32, {255, 0, 0, 255}, kTexFormatRHalf, {0x00, 0x3C}},
        {"half 0.5 back to bytes, missing channels full",
         kTexFormatRHalf,
         {0x00, 0x38},
         kTexFormatRGBA32,
         {128, 255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Convert(c.from, c.source, c.to)) << c.what;
}

TEST(ImageReference, FloatsSurviveARoundTripThroughHalves)
{
    // The first three are powers of two, up to sign, and fit a half exactly; -2 and 1024 also show
    // that nothing is clamped to 0..1. One third has to be rounded: halves near it lie 2^-12
    // apart, about 0.00024, well inside the 1e-3 allowed below.
    const float values[4] = {0.25f, -2.0f, 1024.0f, 1.0f / 3.0f};
    std::vector<uint8_t> halves(8);
    std::vector<float> back(4);
    // The view's constructor is given a writable pointer, hence the cast; this view serves just as
    // the source of a blit.
    ImageReference floats(1, 1, 16, kTexFormatRGBAFloat, const_cast<float*>(values));
    ImageReference half(1, 1, 8, kTexFormatRGBAHalf, halves.data());
    ImageReference result(1, 1, 16, kTexFormatRGBAFloat, back.data());
    half.BlitImage(floats);
    result.BlitImage(half);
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
    out.BlitImage(in);
    // Byte 8 starts the second output row and must come from source offset 8. Stepping by the 6
    // bytes of pixel data instead would read the 0xEE padding at offset 6.
    EXPECT_EQ(3, result[8]);
    EXPECT_EQ(4, result[12]);
    EXPECT_EQ(255, result[15]);
}

// A view drops its pixel pointer when a dimension is zero or the format is not an image format,
// yet still reports the width, format and row bytes it was given. Callers therefore have to test
// the pointer, not the size.
TEST(ImageReference, ViewsKeepPixelsOnlyForImageFormatsAndSizes)
{
    uint8_t bytes[64] = {};
    struct Case
    {
        int width;
        int height;
        int format;
        bool keeps;
    } cases[] = {
        {4, 4, kTexFormatRGBA32, true},
        {0, 4, kTexFormatRGBA32, false},
        {4, 0, kTexFormatRGBA32, false},
        {4, 4, kTexFormatR16, false},
        {4, 4, kTexFormatDXT1, false},
        {4, 4, 0, false},
        {4, 4, -3, false},
        {4, 4, kTexFormatABGR32Frame, true},
        {4, 4, kTexFormatYUY2, true},
        {4, 4, kTexFormatSizeless, false},
    };
    for (const Case& c : cases)
    {
        const ImageReference view(c.width, c.height, 16, c.format, bytes);
        EXPECT_EQ(c.keeps ? bytes : nullptr, view.GetImageData()) << c.width << "x" << c.height << " " << c.format;
        EXPECT_EQ(c.width, view.GetWidth());
        EXPECT_EQ(c.format, view.GetFormat());
        EXPECT_EQ(16, view.GetRowBytes());
    }
    // Operations on a view without pixels do nothing.
    ImageReference empty(4, 4, 16, kTexFormatDXT1, bytes);
    // Nothing is asserted after these three calls: the check is that they return without touching
    // a null pixel pointer.
    empty.BlitImage(ImageReference(4, 4, 16, kTexFormatRGBA32, bytes));
    empty.FlipImageY();
    empty.ClearImage(ColorRGBA32(1, 2, 3, 4));
    const ImageReference clipped = empty.ClipImage(0, 0, 2, 2);
    EXPECT_EQ(nullptr, clipped.GetImageData());
    // Clipping a view without pixels clears the row bytes too, unlike an empty clip of a view with
    // pixels, which keeps its parent's.
    EXPECT_EQ(0, clipped.GetWidth() + clipped.GetHeight() + clipped.GetRowBytes());
    EXPECT_EQ(kTexFormatDXT1, clipped.GetFormat());
}

// A clip shares the parent's memory: it moves the start pointer and keeps the parent's 400 row
// bytes, so stepping down a row still lands in the same column.
TEST(ImageReference, ClipImage)
{
    std::vector<uint8_t> bytes(100 * 100 * 4);
    const ImageReference view(100, 100, 400, kTexFormatRGBA32, bytes.data());
    struct Case
    {
        int x, y, width, height;
        int clippedWidth, clippedHeight;
        size_t offset;
    } cases[] = {
        {-5, -5, 10, 10, 10, 10, 0},
        {95, 0, 10, 10, 5, 10, 95 * 4},
        {100, 0, 10, 10, 0, 10, 0},
        {3, 2, 4, 5, 4, 5, 2 * 400 + 3 * 4},
    };
    for (const Case& c : cases)
    {
        const ImageReference clipped = view.ClipImage(c.x, c.y, c.width, c.height);
        EXPECT_EQ(c.clippedWidth, clipped.GetWidth()) << c.x << "," << c.y;
        EXPECT_EQ(c.clippedHeight, clipped.GetHeight()) << c.x << "," << c.y;
        EXPECT_EQ(400, clipped.GetRowBytes());
        EXPECT_EQ(c.clippedWidth == 0 ? nullptr : bytes.data() + c.offset, clipped.GetImageData()) << c.x << "," << c.y;
    }
}

TEST(ImageReference, BlitAtFlipAndClear)
{
    Image canvas(4, 3, kTexFormatRGBA32);
    canvas.ClearImage(ColorRGBA32(10, 20, 30, 40));
    // Bytes 12 to 15 of a row are pixel 3, the last in a row of four.
    EXPECT_EQ(10, canvas.GetRowPtr(2)[12]);
    EXPECT_EQ(40, canvas.GetRowPtr(2)[15]);
    uint8_t red[2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255};
    // At x = 3 there is room for one of the two red pixels; the other is cut off at the right
    // edge.
    canvas.BlitImageAt(3, 1, ImageReference(2, 1, 8, kTexFormatRGBA32, red));
    EXPECT_EQ(255, canvas.GetRowPtr(1)[12]);
    EXPECT_EQ(10, canvas.GetRowPtr(1)[8]);
    // With three rows the flip exchanges rows 0 and 2 and leaves the middle one, so the red pixel
    // stays in row 1.
    canvas.FlipImageY();
    EXPECT_EQ(255, canvas.GetRowPtr(1)[12]);
    EXPECT_EQ(10, canvas.GetRowPtr(0)[12]);
    // The flag limits the clear to alpha: the red pixel loses its 255 alpha but keeps its red,
    // although the clear colour is black.
    canvas.ClearImage(ColorRGBA32(0, 0, 0, 0), kClearAlpha);
    EXPECT_EQ(0, canvas.GetRowPtr(1)[15]);
    EXPECT_EQ(255, canvas.GetRowPtr(1)[12]);
}

TEST(ImageReference, BuffersOwnZeroedPixels)
{
    Image image(3, 2, kTexFormatRGB24);
    ASSERT_NE(nullptr, image.GetImageData());
    // The start of the buffer is aligned to 16 bytes, but rows are not padded: three RGB24 pixels
    // take exactly 9 bytes.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(image.GetImageData()) % 16);
    EXPECT_EQ(9, image.GetRowBytes());
    EXPECT_EQ(0, image.GetRowPtr(1)[8]);
    Image moved(std::move(image));
    // Moving hands over the buffer and leaves the source without pixels, so the two images do not
    // both own it.
    EXPECT_EQ(nullptr, image.GetImageData());
    EXPECT_EQ(3, moved.GetWidth());
    EXPECT_EQ(nullptr, Image(4, 4, 99).GetImageData());
    // An owning image refuses this format, although a view over existing memory accepts it.
    EXPECT_EQ(nullptr, Image(4, 4, kTexFormatABGR32Frame).GetImageData());
    EXPECT_EQ(nullptr, Image(4, 4, kTexFormatDXT5).GetImageData());
}

TEST(ImageReference, SizesBeyondTextureMemoryGetNoPixels)
{
    // 65536 x 65536 x 16 wraps 32 bits; 16384 x 16385 x 16 is one row too
    // many for a texture.
    EXPECT_EQ(nullptr, Image(65536, 65536, kTexFormatRGBAFloat).GetImageData());
    // 16384 x 16384 x 16 is exactly 2^32 bytes; the extra row adds 262144, which is all that a
    // 32-bit product would keep.
    EXPECT_EQ(nullptr, Image(16384, 16385, kTexFormatRGBAFloat).GetImageData());
    // Here a single row already overflows an int: INT32_MAX * 4 bytes.
    EXPECT_EQ(nullptr, Image(INT32_MAX, 2, kTexFormatRGBA32).GetImageData());
    Image image(2, 2, kTexFormatRGBA32);
    // A resize that fails also gives up the buffer the image had, so old pixels cannot be read
    // under the new size.
    image.SetImage(70000, 70000, kTexFormatRGBA32, false);
    EXPECT_EQ(nullptr, image.GetImageData());
    image.ReformatImage(65536, 65536, kTexFormatRGBAFloat, BlitCopy);
    EXPECT_EQ(nullptr, image.GetImageData());
    // The requested size is recorded even though there are no pixels behind it.
    EXPECT_EQ(65536, image.GetWidth());
}

TEST(ImageReference, SetImageKeepsALargeEnoughBuffer)
{
    Image image(16, 16, kTexFormatRGBA32);
    const uint8_t* original = image.GetImageData();
    // 8x8 needs 256 of the 1024 bytes held, so the buffer is reused while the row bytes shrink to
    // 32.
    image.SetImage(8, 8, kTexFormatRGBA32, false);
    EXPECT_EQ(original, image.GetImageData());
    EXPECT_EQ(32, image.GetRowBytes());
    image.SetImage(16, 16, kTexFormatRGBA32, false);
    EXPECT_NE(nullptr, image.GetImageData());

    Image exact(16, 16, kTexFormatRGBA32);
    exact.SetImage(8, 8, kTexFormatRGBA32, true);
    ASSERT_NE(nullptr, exact.GetImageData());
    exact.GetRowPtr(7)[31] = 1;  // the new buffer holds the whole image
    const uint8_t* same = exact.GetImageData();
    // Even with the last argument true, a buffer that already has the exact size is kept.
    exact.SetImage(8, 8, kTexFormatRGBA32, true);
    EXPECT_EQ(same, exact.GetImageData());

    // From a view: its description and pixels; from itself: nothing.
    uint8_t pixels[4] = {1, 2, 3, 4};
    exact.SetImage(ImageReference(1, 1, 4, kTexFormatRGBA32, pixels), false);
    EXPECT_EQ(1, exact.GetWidth());
    EXPECT_EQ(0, std::memcmp(pixels, exact.GetImageData(), 4));
    const uint8_t* before = exact.GetImageData();
    // Setting an image from itself has to leave the buffer alone, since replacing it would destroy
    // the pixels about to be copied.
    exact.SetImage(exact, true);
    EXPECT_EQ(before, exact.GetImageData());
    EXPECT_EQ(1, exact.GetWidth());
    EXPECT_EQ(0, std::memcmp(pixels, exact.GetImageData(), 4));
}

TEST(ImageReference, ReformatImage)
{
    Image image(2, 1, kTexFormatRGBA32);
    const uint8_t pixels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::memcpy(image.GetImageData(), pixels, sizeof(pixels));
    const uint8_t* original = image.GetImageData();
    // Same size and format: the buffer stays where it is, whatever blit mode is passed.
    image.ReformatImage(2, 1, kTexFormatRGBA32, BlitBilinearScale);
    EXPECT_EQ(original, image.GetImageData());

    image.ReformatImage(2, 1, kTexFormatBGRA32, BlitCopy);
    EXPECT_EQ(kTexFormatBGRA32, image.GetFormat());
    EXPECT_EQ(8, image.GetRowBytes());
    const uint8_t bgra[8] = {0, 0, 255, 255, 255, 0, 0, 255};
    EXPECT_EQ(0, std::memcmp(bgra, image.GetImageData(), sizeof(bgra)));

    // Doubling both dimensions spreads each source pixel over a 2x2 area. In BGRA order byte 2 is
    // the red of pixel 0, and byte 12 the blue of pixel 3.
    image.ReformatImage(4, 2, kTexFormatBGRA32, BlitScale);
    EXPECT_EQ(4, image.GetWidth());
    EXPECT_EQ(255, image.GetRowPtr(1)[2]);   // red on the left
    EXPECT_EQ(255, image.GetRowPtr(1)[12]);  // blue on the right
}

TEST(ImageReference, EveryPairOfFormatsSurvivesARoundTripWithinPrecision)
{
    constexpr int kWidth = 5;
    constexpr int kHeight = 3;
    OwnedView test(kWidth, kHeight, kTexFormatRGBA32);
    // 53 is odd, so the values modulo 256 do not repeat within the 76 bytes, and a swapped channel
    // or pixel changes the result.
    for (size_t i = 0; i < test.bytes.size(); ++i)
        test.bytes[i] = static_cast<uint8_t>(i * 53 + 7);
    for (int a : kImageFormats)
        for (int b : kImageFormats)
        {
            OwnedView inA(kWidth, kHeight, a);
            inA.view.BlitImage(test.view);
            // The reference has already been through format a, so whatever a loses is in both
            // sides of the comparison and the difference comes from the detour through b.
            OwnedView reference(kWidth, kHeight, kTexFormatRGBA32);
            reference.view.BlitImage(inA.view);
            OwnedView inB(kWidth, kHeight, b);
            inB.view.BlitImage(inA.view);
            OwnedView back(kWidth, kHeight, kTexFormatRGBA32);
            back.view.BlitImage(inB.view);
            const ChannelPrecision pa = PrecisionOf(a);
            const ChannelPrecision pb = PrecisionOf(b);
            for (int i = 0; i < kWidth * kHeight; ++i)
                for (int c = 0; c < 4; ++c)
                {
                    if (!pa.present[c] || !pb.present[c])
                        continue;
                    const int bits = std::min(pa.bits[c], pb.bits[c]);
                    // One step of the coarser channel: 5 bits allow 1 << 3 = 8, 4 bits allow 16.
                    // From 8 bits up, 1 is left for rounding.
                    const int tolerance = bits >= 8 ? 1 : 1 << (8 - bits);
                    const int expected = reference.bytes[static_cast<size_t>(i) * 4 + c];
                    const int actual = back.bytes[static_cast<size_t>(i) * 4 + c];
                    ASSERT_LE(std::abs(expected - actual), tolerance)
                        << "format " << a << " through " << b << ", pixel " << i << ", channel " << c;
                }
        }
}
