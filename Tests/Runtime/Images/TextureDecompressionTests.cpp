// Block decoding into RGBA32: hand-made blocks with known colours, padding
// of images smaller than a block, and formats without a decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/Images/KnownBlocks.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Decodes one 4x4 block to 64 bytes of RGBA32. A failed decode is recorded with EXPECT_TRUE
// because the fatal ASSERT macros cannot be used in a function that returns a value; the caller
// then still gets the buffer and compares it.
std::vector<uint8_t> DecodeBlock(const KnownBlock& block)
{
    // A non-zero fill keeps a pixel the decoder skipped from passing as a decoded zero.
    std::vector<uint8_t> pixels(16 * 4, 0xCD);
    EXPECT_TRUE(DecompressTextureImage(block.format, 4, 4, block.bytes, sizeof(block.bytes), 4, 4, pixels.data(),
                                       pixels.size()))
        << block.what;
    return pixels;
}
}  // namespace

TEST(TextureDecompression, KnownBlocksDecodeToTheirColours)
{
    for (const KnownBlock& block : kKnownBlocks)
    {
        const std::vector<uint8_t> pixels = DecodeBlock(block);
        for (const KnownBlock::Pixel& pixel : block.pixels)
        {
            // A negative index marks an unused entry in the block's pixel list. It has to be
            // skipped before it is used as an offset below.
            if (pixel.index < 0)
                continue;
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_EQ(pixel.rgba[ch], pixels[pixel.index * 4 + ch])
                    << block.what << ", pixel " << pixel.index << ", channel " << ch;
        }
    }
}

TEST(TextureDecompression, ImagesSmallerThanABlockFillOnlyThePaddedSize)
{
    // A 2x2 DXT1 image decoded at 2x2: the block's other pixels are dropped,
    // nothing beyond the 16 bytes is written.
    const uint8_t red[8] = {0x00, 0xF8, 0, 0, 0, 0, 0, 0};
    // Sixteen bytes of image plus four guard bytes that keep the 0xCD fill.
    std::vector<uint8_t> pixels(2 * 2 * 4 + 4, 0xCD);
    // The full 20 bytes are passed as the destination length, so the length check alone cannot
    // keep the decoder out of the guard bytes; only the 2x2 size can.
    ASSERT_TRUE(DecompressTextureImage(kTexFormatDXT1, 2, 2, red, sizeof(red), 2, 2, pixels.data(), pixels.size()));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(255, pixels[i * 4]) << i;
    for (size_t i = 16; i < pixels.size(); ++i)
        EXPECT_EQ(0xCD, pixels[i]) << "byte " << i << " was written past the image";
}

TEST(TextureDecompression, BlocksLandInTheirPlaceInLargerImages)
{
    // 8x4 DXT1: a red block, then a green one.
    const uint8_t blocks[16] = {0x00, 0xF8, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0};
    // The block holds its first colour low byte first: 00 F8 is 0xF800, pure red in 565, and E0 07
    // is 0x07E0, pure green. Zero indices select that colour for the whole block.
    std::vector<uint8_t> pixels(8 * 4 * 4);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatDXT1, 8, 4, blocks, sizeof(blocks), 8, 4, pixels.data(), pixels.size()));
    // Gives the address of a pixel's four bytes in the 8-pixel-wide output; pixel (4, 0) starts at
    // byte 16.
    const auto pixel = [&](int x, int y) { return &pixels[(y * 8 + x) * 4]; };
    // Pixel (3, 3) is the last one of the first block and (4, 0) the first one of the second, so a
    // block placed one column off would show here.
    EXPECT_EQ(255, pixel(3, 3)[0]);
    EXPECT_EQ(0, pixel(3, 3)[1]);
    EXPECT_EQ(0, pixel(4, 0)[0]);
    EXPECT_EQ(255, pixel(4, 0)[1]);
    EXPECT_EQ(255, pixel(7, 3)[1]);
}

TEST(TextureDecompression, FormatsWithoutADecoderAreRefusedAndLeaveTheOutput)
{
    const int formats[] = {kTexFormatATC_RGB4, kTexFormatATC_RGBA8, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12,
                           kTexFormatRGBA32};
    for (int format : formats)
    {
        LogCapture log;
        // The source is longer than the calculated size, so the refusal cannot be blamed on
        // missing input.
        std::vector<uint8_t> source(CalculateImageSize(16, 16, format) + 64, 0x55);
        std::vector<uint8_t> pixels(16 * 16 * 4, 0x5A);
        EXPECT_FALSE(
            DecompressTextureImage(format, 16, 16, source.data(), source.size(), 16, 16, pixels.data(), pixels.size()))
            << format;
        // Exactly one message per call; the capture is created anew for each format, so counts
        // don't add up across the loop.
        EXPECT_EQ(1u, log.Count("DecompressTextureImage:")) << format;
        EXPECT_EQ(std::vector<uint8_t>(pixels.size(), 0x5A), pixels) << format;
    }
}

TEST(TextureDecompression, BuffersTheImageDoesNotFitAreRefused)
{
    struct Case
    {
        const char* what;
        int format;
        size_t sourceLength;
        size_t destinationLength;
        const char* message;
    };
    // 8x4: two blocks; 8x4 RGBA32 pixels of destination.
    const Case cases[] = {
        {"DXT1 source one byte short", kTexFormatDXT1, 15, 128, "DecompressTextureImage:"},
        {"EAC RG source one byte short", kTexFormatEAC_RG, 31, 128, "DecompressTextureImage:"},
        {"destination one byte short", kTexFormatDXT5, 32, 127, "DecompressTextureImage:"},
        {"ETC2 through the software decoder", kTexFormatETC2_RGB, 15, 128, "DecompressTextureToRGBA32:"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // The real buffers keep their full size; only the lengths passed in are short.
        const std::vector<uint8_t> source(32, 0x33);
        std::vector<uint8_t> pixels(128, 0x5A);
        EXPECT_FALSE(DecompressTextureImage(c.format, 8, 4, source.data(), c.sourceLength, 8, 4, pixels.data(),
                                            c.destinationLength))
            << c.what;
        EXPECT_EQ(1u, log.Count(c.message)) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(128, 0x5A), pixels) << c.what;
    }
}

TEST(TextureDecompression, PVRTCAndETC2GoThroughTheSoftwareDecoder)
{
    // A PVRTC_RGB4 8x8 image whose words hold colour A (opaque red) everywhere.
    std::vector<uint8_t> words(32);
    // Each 8-byte word has its modulation bits first and its two colours in the last four bytes.
    // Zero modulation selects colour A alone, and as every word holds the same A, blending between
    // neighbouring words changes nothing.
    for (size_t i = 0; i < words.size(); i += 8)
    {
        const uint32_t colors = 0x801FFC00u;
        std::memcpy(&words[i + 4], &colors, 4);
    }
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 8, 8, words.data(), words.size(), 8, 8, pixels.data(),
                                       pixels.size()));
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(&pixels[i], &pixels[i + 4])) << i;
}
