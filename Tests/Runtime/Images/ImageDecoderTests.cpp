// The PNG and JPEG decoders: output layouts and row order, the PNG colour
// types and chunks that change decoding, greyscale JPEGs, and files that are
// refused or cut short.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Runtime/Images/ImageDecoder.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Support/EncodedImages.h"

namespace
{
// Decodes into tightly packed pixels of `format` (bytesPerPixel each);
// empty when the decoder failed.
template <class Decoder>
std::vector<uint8_t> Decode(const std::vector<uint8_t>& bytes, int format, int bytesPerPixel, bool flip = false,
                            int maxDimension = kMaxLoadedImageDimension)
{
    // The size is known as soon as the source is set, which lets the buffer be allocated before
    // ReadImage. Only IsFailed decides the result here: an image that decoded with warnings is
    // still returned.
    Decoder decoder(maxDimension);
    decoder.SetMemorySource(bytes.data(), bytes.size());
    if (decoder.IsFailed())
        return {};
    const int rowBytes = decoder.GetWidth() * bytesPerPixel;
    std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * decoder.GetHeight());
    decoder.ReadImage(pixels.data(), rowBytes, flip, format);
    // A failure inside ReadImage also resets the size to 0, so the row size and the buffer have to
    // be worked out before the call. The check runs for every test that fails at this stage.
    if (decoder.IsFailed())
    {
        EXPECT_EQ(0, decoder.GetWidth());
        EXPECT_EQ(0, decoder.GetHeight());
        return {};
    }
    return pixels;
}

// Samples are the raw bytes of the file's own layout, not RGBA. A gamma of 0 stands for a file
// without a gAMA chunk, and callers that need more than one pixel change the width or height
// afterwards.
PNGDescription OnePixel(int colorType, std::vector<uint8_t> samples, int bitDepth = 8,
                        std::vector<uint8_t> palette = {}, std::vector<uint8_t> paletteAlpha = {}, double gamma = 0)
{
    PNGDescription png;
    png.colorType = colorType;
    png.bitDepth = bitDepth;
    png.samples = std::move(samples);
    png.palette = std::move(palette);
    png.paletteAlpha = std::move(paletteAlpha);
    png.gamma = gamma;
    return png;
}

// 2 x 1: (10, 20, 30, 40) and (50, 60, 70, 80).
std::vector<uint8_t> TwoPixelPNG()
{
    PNGDescription png = OnePixel(PNG_COLOR_TYPE_RGBA, {10, 20, 30, 40, 50, 60, 70, 80});
    png.width = 2;
    return EncodePNG(png);
}
}  // namespace

TEST(ImageDecoder, MemoryReadsGiveWhatRemains)
{
    const uint8_t bytes[] = {1, 2, 3};
    ImageMemorySource source{bytes, 3};
    uint8_t buffer[4] = {};
    EXPECT_EQ(2u, ReadMemoryBytes(&source, buffer, 2));
    // The source remembers its position: 2 of the 3 bytes are gone, so asking for 4 yields 1, and
    // the next read yields 0 without an error.
    EXPECT_EQ(1u, ReadMemoryBytes(&source, buffer + 2, 4));
    EXPECT_EQ(0u, ReadMemoryBytes(&source, buffer, 4));
    EXPECT_EQ(3, buffer[2]);
}

TEST(ImageDecoder, PNGGivesEachOutputLayout)
{
    struct Case
    {
        int format;
        // The format names give the byte order in memory, so ARGB32 puts the alpha of 40 first and
        // BGRA32 starts with the blue of 30.
        std::vector<uint8_t> first;
    };
    const Case cases[] = {
        {kTexFormatRGBA32, {10, 20, 30, 40}},
        {kTexFormatARGB32, {40, 10, 20, 30}},
        {kTexFormatBGRA32, {30, 20, 10, 40}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> pixels = Decode<PngDecoder>(TwoPixelPNG(), c.format, 4);
        ASSERT_EQ(8u, pixels.size()) << c.format;
        EXPECT_EQ(c.first, std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)) << c.format;
    }
    EXPECT_TRUE(Decode<PngDecoder>(TwoPixelPNG(), kTexFormatRGB24, 3).empty()) << "RGB24 is not a PNG output";
}

TEST(ImageDecoder, PNGColourTypesAndChunksDecodeToOpaqueOrTransparent8Bit)
{
    struct Case
    {
        const char* what;
        PNGDescription png;
        // A 4-bit grey pixel sits in the high half of its byte, and 15 widens to 255. A 16-bit
        // sample keeps its high byte, so 0x1234 becomes 0x12. Palette index 1 picks the second
        // colour and also the second tRNS entry, 33.
        std::vector<uint8_t> rgba;
    };
    const std::vector<uint8_t> palette = {0, 0, 0, 5, 6, 7};
    const Case cases[] = {
        {"grey", OnePixel(PNG_COLOR_TYPE_GRAY, {90}), {90, 90, 90, 255}},
        {"grey 4-bit", OnePixel(PNG_COLOR_TYPE_GRAY, {0xF0}, 4), {255, 255, 255, 255}},
        {"grey with alpha", OnePixel(PNG_COLOR_TYPE_GRAY_ALPHA, {90, 7}), {90, 90, 90, 7}},
        {"palette", OnePixel(PNG_COLOR_TYPE_PALETTE, {1}, 8, palette), {5, 6, 7, 255}},
        {"palette with tRNS", OnePixel(PNG_COLOR_TYPE_PALETTE, {1}, 8, palette, {255, 33}), {5, 6, 7, 33}},
        {"16-bit", OnePixel(PNG_COLOR_TYPE_RGB, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, 16), {0x12, 0x56, 0x9A, 255}},
        {"without gAMA", OnePixel(PNG_COLOR_TYPE_GRAY, {128}), {128, 128, 128, 255}},
        // 255 * (128 / 255) ^ (1 / (2.0 * 0.45455)).
        {"gAMA 1/2.2", OnePixel(PNG_COLOR_TYPE_GRAY, {128}, 8, {}, {}, 0.45455), {119, 119, 119, 255}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> pixels = Decode<PngDecoder>(EncodePNG(c.png), kTexFormatRGBA32, 4);
        ASSERT_EQ(4u, pixels.size()) << c.what;
        // The tolerance of 1 leaves room for rounding in the gamma correction; the other cases
        // share it.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c.rgba[i], pixels[i], 1) << c.what << ", byte " << i;
    }
}

TEST(ImageDecoder, FlipWritesTheTopRowLastAlsoForInterlacedFiles)
{
    PNGDescription png = OnePixel(PNG_COLOR_TYPE_GRAY, {});
    // The Adam7 pattern repeats every 8 rows, so a ninth row reaches into a second tile. Rows then
    // arrive out of order: rows 0 and 8 come in the first pass and row 4 in a later one, so
    // flipping must go by row number and not by arrival.
    png.height = 9;
    for (uint8_t row = 0; row < 9; ++row)
        png.samples.push_back(static_cast<uint8_t>(row * 10));
    for (bool interlaced : {false, true})
    {
        png.interlaced = interlaced;
        const std::vector<uint8_t> flipped = Decode<PngDecoder>(EncodePNG(png), kTexFormatRGBA32, 4, true);
        const std::vector<uint8_t> straight = Decode<PngDecoder>(EncodePNG(png), kTexFormatRGBA32, 4, false);
        ASSERT_EQ(36u, flipped.size()) << interlaced;
        ASSERT_EQ(36u, straight.size()) << interlaced;
        for (int row = 0; row < 9; ++row)
        {
            EXPECT_EQ(row * 10, straight[row * 4]) << interlaced << ", row " << row;
            // Row 0 of the file is expected at byte 8 * 4 = 32, the last row of the buffer.
            EXPECT_EQ(row * 10, flipped[(8 - row) * 4]) << interlaced << ", row " << row;
        }
    }
}

TEST(ImageDecoder, JPEGGivesEachOutputLayoutAndGreyAsEqualChannels)
{
    const std::vector<uint8_t> colour = EncodeFlatJPEG(8, 8, 200, 100, 50);
    struct Case
    {
        int format;
        int bytesPerPixel;
        std::vector<uint8_t> first;
    };
    const Case cases[] = {
        {kTexFormatRGB24, 3, {200, 100, 50}},       {kTexFormatRGB24Unnamed, 3, {50, 100, 200}},
        {kTexFormatRGBA32, 4, {200, 100, 50, 255}}, {kTexFormatARGB32, 4, {255, 200, 100, 50}},
        {kTexFormatBGRA32, 4, {50, 100, 200, 255}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> pixels = Decode<JpegDecoder>(colour, c.format, c.bytesPerPixel);
        ASSERT_EQ(static_cast<size_t>(64 * c.bytesPerPixel), pixels.size()) << c.format;
        // JPEG is lossy, so even a flat colour may come back off by a little.
        for (int i = 0; i < c.bytesPerPixel; ++i)
            EXPECT_NEAR(c.first[i], pixels[i], 2) << c.format << ", byte " << i;
    }
    EXPECT_TRUE(Decode<JpegDecoder>(colour, kTexFormatAlpha8, 1).empty()) << "Alpha8 is not a JPEG output";

    const std::vector<uint8_t> grey = EncodeJPEG(8, 8, 1, std::vector<uint8_t>(64, 77));
    const std::vector<uint8_t> pixels = Decode<JpegDecoder>(grey, kTexFormatRGB24, 3);
    ASSERT_EQ(192u, pixels.size());
    EXPECT_NEAR(77, pixels[0], 1);
    // The decoded grey may be off by 1, but the three channels must match exactly, since they are
    // copies of one component.
    EXPECT_EQ(pixels[0], pixels[1]);
    EXPECT_EQ(pixels[0], pixels[2]);
}

TEST(ImageDecoder, ProgressiveJPEGsDecode)
{
    std::vector<uint8_t> samples(16 * 16 * 3);
    // Every third sample is red, which makes each pixel (180, 40, 40).
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(i % 3 == 0 ? 180 : 40);
    const std::vector<uint8_t> pixels = Decode<JpegDecoder>(EncodeJPEG(16, 16, 3, samples, true), kTexFormatRGB24, 3);
    ASSERT_EQ(samples.size(), pixels.size());
    EXPECT_NEAR(180, pixels[0], 2);
    EXPECT_NEAR(40, pixels[1], 2);
}

TEST(ImageDecoder, RefusedAndBrokenFilesFailWithSizeZero)
{
    const std::vector<uint8_t> png = TwoPixelPNG();
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(16, 16, 1, 2, 3);
    EXPECT_TRUE(Decode<PngDecoder>(png, kTexFormatRGBA32, 4, false, 1).empty()) << "wider than the limit";
    EXPECT_TRUE(Decode<JpegDecoder>(jpeg, kTexFormatRGB24, 3, false, 15).empty()) << "wider than the limit";
    // The last 12 bytes of a PNG are its IEND chunk: 4 for the length, 4 for the type and 4 for
    // the checksum. All pixel data is still there, yet the file must be refused.
    EXPECT_TRUE(Decode<PngDecoder>({png.begin(), png.end() - 12}, kTexFormatRGBA32, 4).empty()) << "cut short";
    EXPECT_TRUE(Decode<JpegDecoder>({jpeg.begin(), jpeg.begin() + 30}, kTexFormatRGB24, 3).empty()) << "header cut";
    // These are the start and end markers with nothing between them, so there is no frame to take
    // a size from.
    EXPECT_TRUE(Decode<JpegDecoder>({0xFF, 0xD8, 0xFF, 0xD9}, kTexFormatRGB24, 3).empty()) << "no image";

    PngDecoder none(kMaxLoadedImageDimension);
    // A null pointer fails at once, whatever length comes with it, and before any ReadImage.
    none.SetMemorySource(nullptr, 4);
    EXPECT_TRUE(none.IsFailed());
    EXPECT_EQ(0, none.GetWidth());
}

TEST(ImageDecoder, AJPEGCutInsideItsFirstBufferEndsOnTheInsertedMarker)
{
    // Noise keeps the file large: one byte short of the input buffer leaves
    // exactly no room but the marker's two bytes.
    std::vector<uint8_t> samples(256 * 256 * 3);
    // The fixed seed gives the same noise, and so the same file, on each run. The top byte is used
    // because the low bits of such a generator repeat after short periods.
    uint32_t state = 12345;
    for (uint8_t& sample : samples)
    {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<uint8_t>(state >> 24);
    }
    std::vector<uint8_t> jpeg = EncodeJPEG(256, 256, 3, samples);
    ASSERT_GT(jpeg.size(), 65535u);
    jpeg.resize(65535);
    JpegDecoder decoder(kMaxLoadedImageDimension);
    decoder.SetMemorySource(jpeg.data(), jpeg.size());
    ASSERT_FALSE(decoder.IsFailed());
    std::vector<uint8_t> pixels(256 * 256 * 3);
    decoder.ReadImage(pixels.data(), 256 * 3, false, kTexFormatRGB24);
    EXPECT_FALSE(decoder.IsFailed()) << "libjpeg fills in the missing rows";
    // The missing rows raise a warning and not a failure, so a caller that must reject cut files
    // has to look at HasWarned as well as IsFailed.
    EXPECT_TRUE(decoder.HasWarned());
}

TEST(ImageDecoder, AProgressiveJPEGStopsPastAThousandScans)
{
    // The last scan of a progressive file, repeated: libjpeg only warns
    // about the bogus progression and would decode every copy.
    const std::vector<uint8_t> progressive = EncodeJPEG(8, 8, 1, std::vector<uint8_t>(64, 90), true);
    const uint8_t startOfScan[] = {0xFF, 0xDA};
    const auto last =
        std::find_end(progressive.begin(), progressive.end(), std::begin(startOfScan), std::end(startOfScan));
    ASSERT_NE(progressive.end(), last);
    // The copied scan runs from its start marker up to the 2-byte end marker, which is left out so
    // that copies can follow one another.
    const std::vector<uint8_t> scan(last, progressive.end() - 2);
    struct Case
    {
        int extraScans;
        bool decodes;
    };
    // Coded data stuffs every 0xFF with a 0, so 0xFF 0xDA only starts scans.
    int scans = 0;
    for (size_t i = 0; i + 1 < progressive.size(); ++i)
        scans += progressive[i] == 0xFF && progressive[i + 1] == 0xDA ? 1 : 0;
    // The first case brings the total to exactly 1000 scans: a file that already has 6 gets 994
    // more. The second goes past the limit whatever the file began with.
    for (const Case& c : {Case{1000 - scans, true}, Case{1001, false}})
    {
        // The end marker is dropped before the copies are added and written back after them;
        // otherwise decoding would stop ahead of the extra scans.
        std::vector<uint8_t> bytes(progressive.begin(), progressive.end() - 2);
        for (int i = 0; i < c.extraScans; ++i)
            bytes.insert(bytes.end(), scan.begin(), scan.end());
        bytes.push_back(0xFF);
        bytes.push_back(0xD9);
        EXPECT_EQ(c.decodes, !Decode<JpegDecoder>(bytes, kTexFormatRGB24, 3).empty()) << c.extraScans;
    }
}
