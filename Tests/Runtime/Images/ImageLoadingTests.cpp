// PNG and JPEG loading, and the placeholder for anything else.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Support/EncodedImages.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The sides differ, so swapped dimensions are noticed, and neither is a multiple of the 8-pixel
// JPEG block.
constexpr int kWidth = 5;
constexpr int kHeight = 3;

// Alpha varies along with the colours, starting at 21 for the first pixel, so a loader that forces
// opaque pixels or premultiplies them fails the comparison.
std::vector<uint8_t> TestPixels()
{
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7);
    return rgba;
}

// A failed ASSERT returns from this helper only, which protects the read below it; the calling
// test goes on. Just the first pixel is compared.
void ExpectPlaceholder(const Image& image)
{
    ASSERT_EQ(kPlaceholderImageSize, image.GetWidth());
    ASSERT_EQ(kPlaceholderImageSize, image.GetHeight());
    EXPECT_EQ(kTexFormatRGBA32, image.GetFormat());
    EXPECT_EQ(0, std::memcmp(image.GetImageData(), kUndecodedPlaceholderRGBA, 4));
}
}  // namespace

TEST(ImageLoading, PNGDecodesToItsPixels)
{
    const std::vector<uint8_t> pixels = TestPixels();
    const std::vector<uint8_t> png = EncodePNG(kWidth, kHeight, pixels);
    Image image;
    ASSERT_TRUE(LoadImageFromMemory(png.data(), png.size(), image));
    ASSERT_EQ(kWidth, image.GetWidth());
    ASSERT_EQ(kHeight, image.GetHeight());
    EXPECT_EQ(kTexFormatRGBA32, image.GetFormat());
    // One comparison covers all 60 bytes, so it also requires rows of 20 bytes with no padding
    // between them.
    EXPECT_EQ(0, std::memcmp(pixels.data(), image.GetImageData(), pixels.size()));
}

TEST(ImageLoading, JPEGDecodesToOpaqueRGBA)
{
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(kWidth, kHeight, 120, 120, 120);
    Image image;
    ASSERT_TRUE(LoadImageFromMemory(jpeg.data(), jpeg.size(), image));
    ASSERT_EQ(kWidth, image.GetWidth());
    ASSERT_EQ(kHeight, image.GetHeight());
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        EXPECT_NEAR(120, image.GetImageData()[i * 4], 2) << i;
        EXPECT_EQ(255, image.GetImageData()[i * 4 + 3]) << i;
    }
}

TEST(ImageLoading, UnreadableDataGivesThePlaceholderAndAnError)
{
    const std::vector<uint8_t> png = EncodePNG(kWidth, kHeight, TestPixels());
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(kWidth, kHeight, 50, 50, 50);
    // A larger picture has enough coded data to lose 60 bytes and still be cut inside the scan,
    // well after the header.
    const std::vector<uint8_t> bigJPEG = EncodeFlatJPEG(64, 48, 50, 90, 130);
    struct Case
    {
        const char* what;
        // In the last two cases libjpeg itself would only warn and fill in the rest. Loading must
        // still report failure, so a partly decoded picture does not reach the caller.
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"neither PNG nor JPEG", {'G', 'I', 'F', '8', '9', 'a'}},
        {"PNG cut short", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"JPEG cut after its header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
        {"JPEG marker only", {0xFF, 0xD8}},
        {"JPEG cut inside its scan", std::vector<uint8_t>(bigJPEG.begin(), bigJPEG.end() - 60)},
        {"JPEG without its end marker", std::vector<uint8_t>(bigJPEG.begin(), bigJPEG.end() - 2)},
    };
    for (const Case& c : cases)
    {
        // The capture is declared inside the loop, so the count of exactly one message applies to
        // each case by itself.
        LogCapture log;
        Image image;
        EXPECT_FALSE(LoadImageFromMemory(c.bytes.data(), c.bytes.size(), image)) << c.what;
        EXPECT_EQ(1u, log.Count("LoadImage:")) << c.what;
        ExpectPlaceholder(image);
    }
}

TEST(ImageLoading, ImagesPastTheLargestSideGiveThePlaceholder)
{
    const std::vector<uint8_t> png = EncodePNG(kWidth, kHeight, TestPixels());
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(kWidth, kHeight, 90, 90, 90);
    for (const std::vector<uint8_t>* bytes : {&png, &jpeg})
    {
        Image image;
        // The limit is inclusive: a width of 5 loads with a limit of 5 and is refused with 4.
        EXPECT_TRUE(LoadImageFromMemory(bytes->data(), bytes->size(), image, kWidth));
        LogCapture log;
        // The image still holds the picture from the first load, so this also shows that a failed
        // load replaces old content with the placeholder.
        EXPECT_FALSE(LoadImageFromMemory(bytes->data(), bytes->size(), image, kWidth - 1));
        EXPECT_EQ(1u, log.Count("LoadImage:"));
        ExpectPlaceholder(image);
    }
}

TEST(ImageLoading, LoadableSizesAreBoundedOnEachSideAndInBytes)
{
    struct Case
    {
        uint64_t width;
        uint64_t height;
        int maxDimension;
        bool loadable;
    };
    // Raising the caller's limit does not lift the built-in one, and a negative limit admits
    // nothing. 2^32 by 2^32 multiplies to 2^64, which wraps to 0 in 64 bits, so a check on the
    // byte count alone would let it through; the sides have to be tested too.
    const Case cases[] = {
        {1, 1, 1, true},
        {0, 4, 16, false},
        {4, 0, 16, false},
        {16, 16, 16, true},
        {17, 16, 16, false},
        {16, 17, 16, false},
        {kMaxLoadedImageDimension, kMaxLoadedImageDimension, kMaxLoadedImageDimension, true},
        {kMaxLoadedImageDimension + 1, 1, kMaxLoadedImageDimension * 2, false},
        {1ull << 32, 1ull << 32, kMaxLoadedImageDimension, false},
        {8, 8, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.loadable, IsLoadableImageSize(c.width, c.height, c.maxDimension))
            << c.width << " x " << c.height << " within " << c.maxDimension;
}
