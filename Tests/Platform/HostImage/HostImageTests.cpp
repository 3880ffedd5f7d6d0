// PNG decoding of the platform's images: a whole file decodes to its
// pixels; bytes that are no complete PNG are refused with a logged error and
// leave the image empty.
#include <gtest/gtest.h>

#include <png.h>

#include <vector>

#include "Platform/HostImage/HostImage.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A PNG in memory: width x height pixels of one RGBA colour.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t rgba[4])
{
    // The cast comes first so that the whole product is computed as size_t rather than int; 3 x 2
    // pixels give 24 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t pixel = 0; pixel < pixels.size(); pixel += 4)
        std::copy(rgba, rgba + 4, pixels.begin() + static_cast<std::ptrdiff_t>(pixel));
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes no image and only stores the needed byte count in size,
    // which the second call then uses as the capacity of bytes. The row stride of 0 means rows
    // packed without gaps, as pixels holds them.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    // The second call sets size to the bytes really written, so the vector is trimmed to exactly
    // one PNG; the "truncated" case below relies on that length.
    bytes.resize(size);
    return bytes;
}

TEST(HostImage, AWholePngDecodesAndBytesThatAreNoCompletePngAreRefused)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    const std::vector<uint8_t> bytes = EncodePng(3, 2, red);
    HostImage image;
    ASSERT_TRUE(DecodePngImage(bytes.data(), bytes.size(), image));
    EXPECT_EQ(3, image.width);
    EXPECT_EQ(2, image.height);
    // Comparing the last four bytes shows that the colour reached the end of the buffer, not just
    // its first pixel.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(image.rgba.end() - 4, image.rgba.end()));
    // Each input stops at a different stage: no bytes at all, a wrong signature, half of a valid
    // file, and the eight signature bytes with no chunk after them.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no signature", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2))},
        {"signature only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        // The image still holds the decoded 3 x 2 picture when the first case runs, so a refusal
        // has to clear old contents and not merely leave a new image untouched.
        EXPECT_FALSE(DecodePngImage(c.bytes.data(), c.bytes.size(), image)) << c.what;
        EXPECT_TRUE(image.rgba.empty()) << c.what;
        EXPECT_EQ(0, image.width) << c.what;
        EXPECT_FALSE(capture.Messages().empty()) << c.what;
    }
}

TEST(HostImage, AMissingFileIsReportedAndLeavesTheImageEmpty)
{
    LogCapture capture;
    HostImage image;
    EXPECT_FALSE(LoadPngImage("/nonexistent-folder/launch.png", image));
    EXPECT_TRUE(image.rgba.empty());
    EXPECT_TRUE(capture.Contains("cannot be opened"));
}
}  // namespace
