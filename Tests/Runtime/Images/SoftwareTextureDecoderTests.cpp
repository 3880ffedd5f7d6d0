// The PVRTC decoder over hand-made words with known colours, and the ETC2
// grid functions over hand-made blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Runtime/Images/BlockDecodersETC.h"
#include "Runtime/Images/ETC2Decompression.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/PVRTCDecompression.h"
#include "Runtime/Images/SoftwareTextureDecoder.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using RGBA = std::array<int, 4>;

// Colour A opaque red, colour B opaque blue; bit 0 is the mode bit.
constexpr uint32_t kRedBlueColors = 0x801FFC00u;
constexpr uint8_t kUntouched = 0x5A;

// `words` copies of the same word: an image whose colours do not vary, so
// every pixel shows its own modulation.
std::vector<uint8_t> UniformWords(int words, uint32_t modulation, uint32_t colors)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(words) * 8);
    for (int i = 0; i < words; ++i)
    {
        std::memcpy(&bytes[i * 8], &modulation, 4);
        std::memcpy(&bytes[i * 8 + 4], &colors, 4);
    }
    return bytes;
}

RGBA PixelAt(const std::vector<uint8_t>& pixels, int outputWidth, int x, int y)
{
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * outputWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct Decoded
{
    bool ok;
    std::vector<uint8_t> pixels;
};

Decoded Decode(int format, int width, int height, const std::vector<uint8_t>& source, int outputWidth, int outputHeight)
{
    Decoded result{false, std::vector<uint8_t>(static_cast<size_t>(outputWidth) * outputHeight * 4, kUntouched)};
    result.ok = DecompressTextureToRGBA32(format, width, height, source.data(), source.size(), outputWidth,
                                          outputHeight, result.pixels.data(), result.pixels.size());
    return result;
}
}  // namespace

TEST(PVRTCDecoding, FourBitModulationWeightsBlendTheTwoColours)
{
    struct Case
    {
        const char* what;
        uint32_t modulation;
        uint32_t colors;
        RGBA expected;
    };
    const Case cases[] = {
        {"index 0: colour A", 0x00000000u, kRedBlueColors, {255, 0, 0, 255}},
        {"index 1: three eighths", 0x55555555u, kRedBlueColors, {159, 0, 95, 255}},
        {"index 2: five eighths", 0xAAAAAAAAu, kRedBlueColors, {95, 0, 159, 255}},
        {"index 3: colour B", 0xFFFFFFFFu, kRedBlueColors, {0, 0, 255, 255}},
        {"punch-through index 1: halfway", 0x55555555u, kRedBlueColors | 1u, {127, 0, 127, 255}},
        {"punch-through index 2: halfway, transparent", 0xAAAAAAAAu, kRedBlueColors | 1u, {127, 0, 127, 0}},
        // Translucent A: alpha 3 bits 7 (14/15), red 4 bits 15; B opaque blue.
        {"translucent colour A", 0x00000000u, 0x801F7F00u, {255, 0, 0, 238}},
    };
    for (const Case& c : cases)
    {
        const Decoded decoded = Decode(kTexFormatPVRTC_RGBA4, 8, 8, UniformWords(4, c.modulation, c.colors), 8, 8);
        ASSERT_TRUE(decoded.ok) << c.what;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(c.expected, PixelAt(decoded.pixels, 8, x, y)) << c.what << " at " << x << ", " << y;
    }
}

TEST(PVRTCDecoding, TwoBitWordsInterpolateTheirUnstoredPixels)
{
    // Without the mode bit, bit 1 is pixel (1, 0). With it, rows 0 and 2 of
    // each word store index 3, rows 1 and 3 index 0, and pixel (1, 0) is not
    // stored: from its left and right neighbours it is B, from
    // the rows above and below A, from all four halfway.
    struct Case
    {
        const char* what;
        uint32_t modulation;
        uint32_t colors;
        RGBA unstored;
        RGBA stored;
    };
    const Case cases[] = {
        {"one bit per pixel", 0x00000002u, kRedBlueColors, {0, 0, 255, 255}, {255, 0, 0, 255}},
        {"vertical", 0x00FF00FFu, kRedBlueColors | 1u, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"horizontal", 0x00EF00FFu, kRedBlueColors | 1u, {0, 0, 255, 255}, {0, 0, 255, 255}},
        {"both", 0x00FF00FEu, kRedBlueColors | 1u, {127, 0, 127, 255}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases)
    {
        const Decoded decoded = Decode(kTexFormatPVRTC_RGB2, 16, 8, UniformWords(4, c.modulation, c.colors), 16, 8);
        ASSERT_TRUE(decoded.ok) << c.what;
        EXPECT_EQ(c.unstored, PixelAt(decoded.pixels, 16, 1, 0)) << c.what;
        EXPECT_EQ(c.stored, PixelAt(decoded.pixels, 16, 0, 0)) << c.what;
    }
}

TEST(PVRTCDecoding, SmallImagesDecodeFromTheMinimumGridAndWriteOnlyTheirPixels)
{
    // A 4x4 image still stores a 2x2 grid of words.
    ASSERT_EQ(32u, CalculateImageSize(4, 4, kTexFormatPVRTC_RGB4));
    const Decoded decoded = Decode(kTexFormatPVRTC_RGB4, 4, 4, UniformWords(4, 0xFFFFFFFFu, kRedBlueColors), 8, 8);
    ASSERT_TRUE(decoded.ok);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            const RGBA expected =
                x < 4 && y < 4 ? RGBA{0, 0, 255, 255} : RGBA{kUntouched, kUntouched, kUntouched, kUntouched};
            EXPECT_EQ(expected, PixelAt(decoded.pixels, 8, x, y)) << x << ", " << y;
        }
    }
}

TEST(PVRTCDecoding, RowsAreTheOutputWidthLong)
{
    const Decoded decoded = Decode(kTexFormatPVRTC_RGBA4, 16, 16, UniformWords(16, 0, kRedBlueColors), 32, 16);
    ASSERT_TRUE(decoded.ok);
    for (int y = 0; y < 16; ++y)
    {
        EXPECT_EQ((RGBA{255, 0, 0, 255}), PixelAt(decoded.pixels, 32, 15, y)) << y;
        for (int x = 16; x < 32; ++x)
            ASSERT_EQ((RGBA{kUntouched, kUntouched, kUntouched, kUntouched}), PixelAt(decoded.pixels, 32, x, y))
                << x << ", " << y;
    }
}

TEST(PVRTCDecoding, WordsFollowMortonOrder)
{
    // Square grids interleave row bit k at 2k and column bit k at 2k + 1.
    EXPECT_EQ(1u, PVRTCTwiddleIndex(0, 1, 4, 4));
    EXPECT_EQ(2u, PVRTCTwiddleIndex(1, 0, 4, 4));
    EXPECT_EQ(15u, PVRTCTwiddleIndex(3, 3, 4, 4));
    EXPECT_EQ(9u, PVRTCTwiddleIndex(2, 1, 4, 4));
    // A 4x2 grid: one interleaved pair, then the column's remaining bit.
    EXPECT_EQ(5u, PVRTCTwiddleIndex(2, 1, 4, 2));
    EXPECT_EQ(6u, PVRTCTwiddleIndex(3, 0, 4, 2));
    // A 2x4 grid: the row's remaining bit follows.
    EXPECT_EQ(6u, PVRTCTwiddleIndex(1, 2, 2, 4));
    // A word with colour B everywhere at grid (1, 0) of a 2x2 grid (index
    // 2): pixel (6, 2), the centre of that word, is B, pixel (2, 2) is A.
    std::vector<uint8_t> words = UniformWords(4, 0, kRedBlueColors);
    const uint32_t allB = 0xFFFFFFFFu;
    std::memcpy(&words[2 * 8], &allB, 4);
    const Decoded decoded = Decode(kTexFormatPVRTC_RGB4, 8, 8, words, 8, 8);
    EXPECT_EQ((RGBA{0, 0, 255, 255}), PixelAt(decoded.pixels, 8, 6, 2));
    EXPECT_EQ((RGBA{255, 0, 0, 255}), PixelAt(decoded.pixels, 8, 2, 2));
}

TEST(SoftwareTextureDecoder, RefusesWhatItCannotDecodeSafely)
{
    struct Case
    {
        const char* what;
        int format;
        int width;
        int height;
        size_t sourceLength;
        int outputWidth;
        int outputHeight;
        size_t outputLength;
        bool logged;
    };
    const Case cases[] = {
        {"DXT5 is not this decoder's", kTexFormatDXT5, 16, 16, 1024, 16, 16, 1024, false},
        {"ASTC", kTexFormatASTC_RGB_4x4, 16, 16, 1024, 16, 16, 1024, false},
        {"PVRTC not a power of two", kTexFormatPVRTC_RGB4, 12, 8, 1024, 16, 16, 1024, true},
        {"PVRTC source one byte short", kTexFormatPVRTC_RGB4, 8, 8, 31, 16, 16, 1024, true},
        {"ETC2 source one byte short", kTexFormatETC2_RGBA8, 8, 8, 63, 16, 16, 1024, true},
        {"output narrower than the image", kTexFormatETC2_RGB, 8, 8, 1024, 4, 16, 1024, true},
        {"output lower than the image", kTexFormatPVRTC_RGB2, 16, 16, 1024, 16, 8, 1024, true},
        {"output buffer one byte short", kTexFormatETC2_RGB, 16, 16, 1024, 16, 16, 1023, true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        std::vector<uint8_t> source(1024, 0x33);
        std::vector<uint8_t> output(1024, kUntouched);
        EXPECT_FALSE(DecompressTextureToRGBA32(c.format, c.width, c.height, source.data(), c.sourceLength,
                                               c.outputWidth, c.outputHeight, output.data(), c.outputLength))
            << c.what;
        EXPECT_EQ(std::vector<uint8_t>(1024, kUntouched), output) << c.what;
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count("DecompressTextureToRGBA32:")) << c.what;
    }
}

TEST(SoftwareTextureDecoder, TheOtherArgumentOrderDecodesAlike)
{
    const std::vector<uint8_t> source = UniformWords(4, 0x55555555u, kRedBlueColors);
    std::vector<uint8_t> first(8 * 8 * 4);
    std::vector<uint8_t> second(8 * 8 * 4);
    ASSERT_TRUE(DecompressTextureToRGBA32(kTexFormatPVRTC_RGB4, 8, 8, source.data(), source.size(), 8, 8, first.data(),
                                          first.size()));
    ASSERT_TRUE(DecompressTextureToRGBA32(kTexFormatPVRTC_RGB4, 8, 8, 12345, source.data(), source.size(), 8, 8,
                                          second.data(), second.size()));
    EXPECT_EQ(first, second);
}

namespace
{
// Individual-mode ETC blocks of one colour each (table 0, selector 0: +2).
constexpr uint8_t kRedBlock[8] = {0xFF, 0x00, 0x00, 0x00, 0, 0, 0, 0};
constexpr uint8_t kGreenBlock[8] = {0x00, 0xFF, 0x00, 0x00, 0, 0, 0, 0};
constexpr uint8_t kBlueBlock[8] = {0x00, 0x00, 0xFF, 0x00, 0, 0, 0, 0};
constexpr uint8_t kGreyBlock[8] = {0x88, 0x88, 0x88, 0x00, 0, 0, 0, 0};
constexpr RGBA kRed = {255, 2, 2, 255};
constexpr RGBA kGreen = {2, 255, 2, 255};
constexpr RGBA kBlue = {2, 2, 255, 255};
constexpr RGBA kGrey = {138, 138, 138, 255};

std::vector<uint8_t> Blocks(std::initializer_list<const uint8_t*> blocks, size_t blockBytes = 8)
{
    std::vector<uint8_t> bytes;
    for (const uint8_t* block : blocks)
        bytes.insert(bytes.end(), block, block + blockBytes);
    return bytes;
}
}  // namespace

TEST(ETC2Decoding, PartialBlocksAreCutToTheOutput)
{
    // 6x6: 2x2 blocks; 36 pixels written and nothing behind them.
    const std::vector<uint8_t> source = Blocks({kRedBlock, kGreenBlock, kBlueBlock, kGreyBlock});
    std::vector<uint8_t> pixels(6 * 6 * 4 + 16, kUntouched);
    ASSERT_TRUE(DecompressETC2RGB(pixels.data(), source.data(), source.size(), 6, 6, 6, 6));
    EXPECT_EQ(kRed, PixelAt(pixels, 6, 3, 3));
    EXPECT_EQ(kGreen, PixelAt(pixels, 6, 4, 0));
    EXPECT_EQ(kBlue, PixelAt(pixels, 6, 0, 5));
    EXPECT_EQ(kGrey, PixelAt(pixels, 6, 5, 5));
    EXPECT_EQ(std::vector<uint8_t>(16, kUntouched), std::vector<uint8_t>(pixels.end() - 16, pixels.end()));

    // An output narrower than the source cuts columns; the source stride
    // stays two blocks, so row 4 comes from the third block.
    std::vector<uint8_t> narrow(4 * 8 * 4 + 16, kUntouched);
    ASSERT_TRUE(DecompressETC2RGB(narrow.data(), source.data(), source.size(), 8, 8, 4, 8));
    EXPECT_EQ(kRed, PixelAt(narrow, 4, 3, 3));
    EXPECT_EQ(kBlue, PixelAt(narrow, 4, 0, 4));
    EXPECT_EQ(kBlue, PixelAt(narrow, 4, 3, 7));
    EXPECT_EQ(std::vector<uint8_t>(16, kUntouched), std::vector<uint8_t>(narrow.end() - 16, narrow.end()));

    // A grid longer than its source is refused.
    EXPECT_FALSE(DecompressETC2RGB(pixels.data(), source.data(), source.size() - 1, 6, 6, 6, 6));
}

TEST(ETC2Decoding, ModesAndAlphaOfHandMadeBlocks)
{
    struct Case
    {
        const char* what;
        bool punchThrough;
        uint8_t block[8];
        RGBA first;
        RGBA atIndex2;
    };
    // Bases 16 (132 after widening) in each channel; selectors: pixel 0 index
    // 0, pixel (0, 1) index 2 (most significant bit set, least clear).
    const Case cases[] = {
        {"punch-through, opaque bit set: differential modifiers",
         true,
         {0x80, 0x80, 0x80, 0x02, 0x00, 0x02, 0x00, 0x00},
         {134, 134, 134, 255},
         {130, 130, 130, 255}},
        {"punch-through, opaque bit clear: index 0 unmodified, index 2 transparent",
         true,
         {0x80, 0x80, 0x80, 0x00, 0x00, 0x02, 0x00, 0x00},
         {132, 132, 132, 255},
         {0, 0, 0, 0}},
        // Red 31 + 3 overflows: T mode, c1 red 15, c2 black, distance 3;
        // paint 0 is c1, paint 2 is c2.
        {"red overflow decodes in T mode",
         false,
         {0xFB, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00},
         {255, 0, 0, 255},
         {0, 0, 0, 255}},
    };
    for (const Case& c : cases)
    {
        uint8_t rgb[48];
        uint8_t alphas[16];
        uint64_t word = 0;
        for (uint8_t byte : c.block)
            word = (word << 8) | byte;
        DecodeETC2Block(word, rgb, alphas, c.punchThrough);
        EXPECT_EQ(c.first, (RGBA{rgb[0], rgb[1], rgb[2], alphas[0]})) << c.what;
        EXPECT_EQ(c.atIndex2, (RGBA{rgb[12], rgb[13], rgb[14], alphas[4]})) << c.what;
    }
}

TEST(ETC2Decoding, AlphaBlockWithMultiplierZeroIsItsBase)
{
    // Base 128, multiplier 0, table 5, every index 7.
    const uint8_t alpha[8] = {128, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<uint8_t> source = [&] {
        std::vector<uint8_t> bytes(alpha, alpha + 8);
        bytes.insert(bytes.end(), kRedBlock, kRedBlock + 8);
        return bytes;
    }();
    std::vector<uint8_t> pixels(16 * 4);
    ASSERT_TRUE(DecompressETC2RGBA8(pixels.data(), source.data(), source.size(), 4, 4, 4, 4));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((RGBA{255, 2, 2, 128}), PixelAt(pixels, 4, i % 4, i / 4)) << i;
}
