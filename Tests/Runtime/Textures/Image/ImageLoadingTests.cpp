// PNG and JPEG loading, and the placeholder for anything else.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/Textures/Image/ImageLoading.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Encodes small images in memory with libpng and libjpeg, passes the bytes to LoadImageFromMemory
// and inspects the ImageBuffer it fills. PNG is lossless and is compared byte for byte, while JPEG
// is checked within a tolerance. The same encoders supply the damaged inputs, which are cut from
// valid files, and there a false result must still leave a usable placeholder in the buffer.
constexpr int kWidth = 5;
// Unequal sides expose a swap of width and height, and a row of five RGB pixels is 15 bytes, which
// exposes a wrong assumption about row padding.
constexpr int kHeight = 3;

std::vector<uint8_t> TestPixels()
{
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    // The 60 values are all different even where they wrap (59 * 7 = 413 is stored as 157), and
    // alpha varies too, so a moved or swapped byte shows.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7);
    return rgba;
}

std::vector<uint8_t> EncodePNG(const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed. The second call does the writing
    // and sets size to the bytes really used, hence the resize after it.
    EXPECT_NE(0, png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<uint8_t> bytes(size);
    EXPECT_NE(0, png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// A flat grey JPEG: lossy coding keeps a flat colour within a step or two.
std::vector<uint8_t> EncodeFlatJPEG(uint8_t grey)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and may replace it as the output grows.
    // The pointer and size are final only after jpeg_finish_compress, and the caller has to free
    // the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that must be set first, and the quality has to
    // follow because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(kWidth * 3, grey);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return bytes;
}

void ExpectPlaceholder(const ImageBuffer& image)
{
    ASSERT_EQ(kPlaceholderImageSize, image.GetWidth());
    ASSERT_EQ(kPlaceholderImageSize, image.GetHeight());
    EXPECT_EQ(kTexFormatRGBA32, image.GetFormat());
    // Only the first pixel is compared with the placeholder colour.
    EXPECT_EQ(0, std::memcmp(image.GetImageData(), kUndecodedPlaceholderRGBA, 4));
}
}  // namespace

TEST(ImageLoading, PNGDecodesToItsPixels)
{
    const std::vector<uint8_t> pixels = TestPixels();
    const std::vector<uint8_t> png = EncodePNG(pixels);
    ImageBuffer image;
    ASSERT_TRUE(LoadImageFromMemory(png.data(), png.size(), image));
    ASSERT_EQ(kWidth, image.GetWidth());
    ASSERT_EQ(kHeight, image.GetHeight());
    EXPECT_EQ(kTexFormatRGBA32, image.GetFormat());
    EXPECT_EQ(0, std::memcmp(pixels.data(), image.GetImageData(), pixels.size()));
}

TEST(ImageLoading, JPEGDecodesToOpaqueRGBA)
{
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(120);
    ImageBuffer image;
    ASSERT_TRUE(LoadImageFromMemory(jpeg.data(), jpeg.size(), image));
    ASSERT_EQ(kWidth, image.GetWidth());
    ASSERT_EQ(kHeight, image.GetHeight());
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        EXPECT_NEAR(120, image.GetImageData()[i * 4], 2) << i;
        // JPEG carries no alpha, so the loader has to supply 255 itself.
        EXPECT_EQ(255, image.GetImageData()[i * 4 + 3]) << i;
    }
}

TEST(ImageLoading, UnreadableDataGivesThePlaceholderAndAnError)
{
    const std::vector<uint8_t> png = EncodePNG(TestPixels());
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(50);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cuts stop the decoders at different depths. Eight bytes are just the PNG signature, and
    // 20 bytes of JPEG are the two-byte start marker and the 18-byte JFIF segment, with nothing
    // yet about the image's size.
    const Case cases[] = {
        {"empty", {}},
        {"neither PNG nor JPEG", {'G', 'I', 'F', '8', '9', 'a'}},
        {"PNG cut short", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"JPEG cut after its header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
        {"JPEG marker only", {0xFF, 0xD8}},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ImageBuffer image;
        EXPECT_FALSE(LoadImageFromMemory(c.bytes.data(), c.bytes.size(), image)) << c.what;
        // Exactly one message per input: a failure must not be reported once by the decoder and
        // again by its caller.
        EXPECT_EQ(1u, log.Count("LoadImage:")) << c.what;
        ExpectPlaceholder(image);
    }
}
