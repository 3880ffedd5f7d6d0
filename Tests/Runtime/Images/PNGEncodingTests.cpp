// The PNG encoder: colour type by alpha, the round trip through the decoder,
// failures that leave no bytes, the byte buffer's growth and the file save.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The colour type byte of the IHDR chunk.
constexpr size_t kColourTypeOffset = 25;

TEST(PNGEncoding, TheColourTypeFollowsWhetherTheFormatHasAlpha)
{
    struct Case
    {
        int format;
        uint8_t colourType;
    };
    const Case cases[] = {{kTexFormatRGB565, 2}, {kTexFormatRGB24, 2}, {kTexFormatARGB4444, 6}, {kTexFormatRGBA32, 6}};
    for (const Case& c : cases)
    {
        Image image(3, 2, c.format);
        DynamicArray<uint8_t> png;
        ASSERT_TRUE(ConvertImageToPNG(image, png)) << c.format;
        ASSERT_GT(png.size(), kColourTypeOffset);
        EXPECT_EQ(c.colourType, png[kColourTypeOffset]) << c.format;
    }
}

TEST(PNGEncoding, AnEncodedImageDecodesToTheSamePixels)
{
    Image image(5, 3, kTexFormatRGBA32);
    for (int i = 0; i < 5 * 3 * 4; ++i)
        image.GetImageData()[i] = static_cast<uint8_t>(i * 17);
    DynamicArray<uint8_t> png;
    ASSERT_TRUE(ConvertImageToPNG(image, png));
    Image decoded;
    ASSERT_TRUE(LoadImageFromMemory(png.data(), png.size(), decoded));
    ASSERT_EQ(5, decoded.GetWidth());
    // The decoder gives rows top first; the image holds its bottom row first.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(image.GetRowPtr(y), decoded.GetRowPtr(2 - y), 5 * 4)) << y;
}

TEST(PNGEncoding, AFailedEncodeLeavesNoBytesAndSavesNoFile)
{
    // Wider than libpng writes.
    Image wide(1000001, 1, kTexFormatRGB24);
    ASSERT_NE(nullptr, wide.GetImageData());
    DynamicArray<uint8_t> png;
    png.push_back(1);
    LogCapture log;
    EXPECT_FALSE(ConvertImageToPNG(wide, png));
    EXPECT_TRUE(png.empty());
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "moxel-png-encoding-wide.png";
    std::filesystem::remove(path);
    EXPECT_FALSE(SaveImageToPNGFile(wide, path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));

    Image small(2, 2, kTexFormatRGB24);
    // Files are written through the engine's file system.
    const bool ownFileSystem = GetFileSystem() == nullptr;
    if (ownFileSystem)
        CreateFileSystem();
    EXPECT_TRUE(SaveImageToPNGFile(small, path.c_str()));
    if (ownFileSystem)
        DestroyFileSystem();
    EXPECT_GT(std::filesystem::file_size(path), 8u);
    std::filesystem::remove(path);
}

TEST(PNGEncoding, TheByteBufferGrowsByHalfItsCapacityOrToTheNeed)
{
    DynamicArray<uint8_t> bytes;
    bytes.reserve(100);
    const std::vector<uint8_t> chunk(60, 7);
    AppendToByteBuffer(bytes, chunk.data(), 60);
    AppendToByteBuffer(bytes, chunk.data(), 60);
    EXPECT_EQ(120u, bytes.size());
    EXPECT_EQ(150u, bytes.capacity());
    const std::vector<uint8_t> large(400, 9);
    AppendToByteBuffer(bytes, large.data(), 400);
    EXPECT_EQ(520u, bytes.capacity());
    EXPECT_EQ(9, bytes[519]);
    EXPECT_EQ(7, bytes[0]);
}
}  // namespace
