// Texture2D's pixels: sizing them for a format, loading PNG and JPEG images
// into them (bottom row first, the device's largest side, the error image)
// and bilinear reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Support/EncodedImages.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Sizes a single texture, loads PNG and JPEG data made in memory into it, and reads the result
// back through bilinear samples, whole levels or raw bytes. Rows are stored from the bottom up
// while image files start at the top, so expected values are given in that flipped order. The
// fixture puts the largest texture side back after each test; other shared state, such as
// compression support or registered native textures, is put back by the test that changes it. The
// constant is one step of an 8-bit channel, used for tolerances.
constexpr float kByte = 1.0f / 255.0f;

// A 2 x 2 image, rows top to bottom: red, green over blue, white.
std::vector<uint8_t> FourColourPixels()
{
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

// Compares channel by channel, so a failure names the one that is off. A tolerance of 0 asks for
// exact equality.
void ExpectColorNear(const ColorRGBAf& expected, const ColorRGBAf& actual, float tolerance)
{
    EXPECT_NEAR(expected.r, actual.r, tolerance);
    EXPECT_NEAR(expected.g, actual.g, tolerance);
    EXPECT_NEAR(expected.b, actual.b, tolerance);
    EXPECT_NEAR(expected.a, actual.a, tolerance);
}

// A texture outside the instance-ID map; the device's largest texture as
// the case sets it, unset again afterwards.
class Texture2DPixels : public ::testing::Test
{
protected:
    // Done in the destructor because a failed ASSERT leaves the test body early, and the cap would
    // otherwise stay changed for later tests.
    ~Texture2DPixels() override { GetDeviceCaps().maxTextureSize = m_SavedMaxTextureSize; }

    Texture2D m_Texture{kMemTextureId, kCreateAndRegister};
    // Initialised while the fixture is built, before the test body can change the cap.
    int m_SavedMaxTextureSize = GetDeviceCaps().maxTextureSize;
};

TEST_F(Texture2DPixels, InitTextureRefusesWhatCannotBeStoredAndChangesNothing)
{
    GetDeviceCaps().maxTextureSize = 64;
    // Gives the texture a known state that differs from the cases below in width, format and
    // mipmaps, so a refusal that had already written one of these would show.
    ASSERT_TRUE(m_Texture.InitTexture(4, 2, kTexFormatARGB32, Texture2D::kMipmapFlag, 1, 0));
    struct Case
    {
        const char* what;
        int width, height, format, imageCount;
        intptr_t nativeTexture;
    };
    // Each row makes one argument invalid. The cap of 64 makes 65 the first side that is too
    // large, and the last row passes a handle that is not in the ID map.
    const Case cases[] = {
        {"zero width", 0, 8, kTexFormatRGBA32, 1, 0},
        {"negative height", 8, -1, kTexFormatRGBA32, 1, 0},
        {"past the device's largest side", 65, 8, kTexFormatRGBA32, 1, 0},
        {"format without a size", 8, 8, 999, 1, 0},
        {"no image", 8, 8, kTexFormatRGBA32, 0, 0},
        {"native texture the device never made", 8, 8, kTexFormatRGBA32, 1, 0x5EED},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(m_Texture.InitTexture(c.width, c.height, c.format, 0, c.imageCount, c.nativeTexture)) << c.what;
        EXPECT_EQ(4, m_Texture.GetDataWidth()) << c.what;
        EXPECT_EQ(kTexFormatARGB32, m_Texture.GetTextureFormat()) << c.what;
        EXPECT_TRUE(m_Texture.HasMipMaps()) << c.what;
    }
}

TEST_F(Texture2DPixels, ANativeTextureTheDeviceRegisteredIsAccepted)
{
    constexpr TextureID kDeviceTexture = 7001;
    constexpr intptr_t kHandle = 0x5EED;
    // InitTexture accepts a native handle if the map knows it, so the entry must exist before the
    // call.
    TextureIdMapSet(kDeviceTexture, kHandle);
    EXPECT_TRUE(m_Texture.InitTexture(8, 8, kTexFormatRGBA32, 0, 1, kHandle));
    // Removed straight away: the texture must keep the handle without the entry, the same call
    // must then fail, and the test above expects this same handle to be unknown.
    TextureIdMapRemove(kDeviceTexture);
    EXPECT_EQ(kHandle, m_Texture.GetNativeTexture());
    EXPECT_FALSE(m_Texture.InitTexture(8, 8, kTexFormatRGBA32, 0, 1, kHandle));
}

TEST_F(Texture2DPixels, APNGLoadsBottomRowFirstAndSamplesBilinearly)
{
    // Starts at 16 x 16 so that loading has to shrink the texture to the picture's 2 x 2 while
    // keeping its format and mipmaps.
    ASSERT_TRUE(m_Texture.InitTexture(16, 16, kTexFormatARGB32, Texture2D::kMipmapFlag, 1, 0));
    const std::vector<uint8_t> png = EncodePNG(2, 2, FourColourPixels());
    ASSERT_TRUE(m_Texture.LoadImage(png.data(), png.size()));
    EXPECT_EQ(2, m_Texture.GetDataWidth());
    EXPECT_EQ(2, m_Texture.GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, m_Texture.GetTextureFormat());
    EXPECT_TRUE(m_Texture.HasMipMaps());

    struct Case
    {
        float u, v;
        ColorRGBAf expected;
    };
    // A coordinate times the size, less a half, gives the place between texel centres. For two
    // columns 0.25 gives 0, the first centre; 0.5 gives 0.5, an even blend; and 0 gives -0.5,
    // halfway between the first column and the last, which wraps round.
    const Case cases[] = {
        {0.25f, 0.25f, {0, 0, 1, 1}},           // bottom left: blue
        {0.75f, 0.75f, {0, 1, 0, 1}},           // top right: green
        {0.5f, 0.25f, {0.5f, 0.5f, 1, 1}},      // between blue and white
        {0.25f, 0.5f, {0.5f, 0, 0.5f, 1}},      // between blue and red
        {0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 1}},    // the middle of all four
        {1.25f, -0.75f, {0, 0, 1, 1}},          // repeats past the edges
        {0.0f, 0.25f, {0.5f, 0.5f, 1, 1}},      // the left edge blends with the right column
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.u << ", " << c.v << ")");
        ExpectColorNear(c.expected, m_Texture.GetPixelBilinear(0, c.u, c.v), 1e-5f);
    }
}

TEST_F(Texture2DPixels, AJPEGLoadsAsRGB24OrCompressedToDXT5)
{
    struct Case
    {
        bool deviceHasDXT;
        int option;
        int format;
        float tolerance;
    };
    // DXT5 keeps colours at 5-6-5 bits.
    const Case cases[] = {
        {true, 0, kTexFormatRGB24, 3 * kByte},
        {false, Texture2D::kLoadCompressed, kTexFormatRGB24, 3 * kByte},
        {true, Texture2D::kLoadCompressed, kTexFormatDXT5, 8 * kByte},
    };
    const bool savedDXT = GetDeviceCaps().hasS3TC;
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(6, 4, 200, 40, 120);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "DXT " << c.deviceHasDXT << ", option " << c.option);
        GetDeviceCaps().hasS3TC = c.deviceHasDXT;
        // Starts from a small DXT5 texture in each case, so the RGB24 results show that loading
        // replaces the old format.
        ASSERT_TRUE(m_Texture.InitTexture(4, 4, kTexFormatDXT5, Texture2D::kMipmapFlag, 1, 0));
        ASSERT_TRUE(m_Texture.LoadImage(jpeg.data(), jpeg.size(), c.option));
        EXPECT_EQ(6, m_Texture.GetDataWidth());
        EXPECT_EQ(4, m_Texture.GetDataHeight());
        EXPECT_EQ(c.format, m_Texture.GetTextureFormat());
        const ColorRGBAf expected{200 * kByte, 40 * kByte, 120 * kByte, 1};
        // The picture is one flat colour, so the sampling place does not matter and the tolerance
        // covers just the losses of JPEG and DXT5.
        ExpectColorNear(expected, m_Texture.GetPixelBilinear(0, 0.3f, 0.6f), c.tolerance);
        // The last level (1 x 1) holds the same flat colour: the chain was written.
        std::vector<ColorRGBA32> last(16);
        // A 6 x 4 picture has the levels 6 x 4, 3 x 2 and 1 x 1, so this reads level 2. The buffer
        // has 16 entries because a DXT5 level takes up at least one 4 x 4 block.
        ASSERT_TRUE(m_Texture.GetPixels32(m_Texture.CountDataMipmaps() - 1, last.data(), 16));
        // The tolerance is a fraction of 1, so it is turned back into byte steps here: 3 or 8.
        EXPECT_NEAR(200, last[0].r, c.tolerance * 255);
        EXPECT_NEAR(120, last[0].b, c.tolerance * 255);
    }
    // The fixture saves the largest side but not this flag, so the test puts it back itself.
    GetDeviceCaps().hasS3TC = savedDXT;
}

TEST_F(Texture2DPixels, DataThatDoesNotLoadGivesTheErrorImage)
{
    // Makes 17 pixels one too many, so a small and otherwise valid PNG can stand for an oversized
    // picture.
    GetDeviceCaps().maxTextureSize = 16;
    const std::vector<uint8_t> tooWide = EncodePNG(17, 1, std::vector<uint8_t>(17 * 4, 255));
    const std::vector<uint8_t> png = EncodePNG(2, 2, FourColourPixels());
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(8, 8, 1, 2, 3);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The closing chunk of a PNG is 12 bytes long, so cutting 20 also damages the chunk before it.
    // The two rows with a matching first byte must fail in spite of looking like their format at
    // the start, and the empty one must fail with no first byte to look at.
    const Case cases[] = {
        {"past the largest side", tooWide},
        {"PNG cut short", std::vector<uint8_t>(png.begin(), png.end() - 20)},
        {"0x89 but not a PNG", {0x89, 'P', 'N', 'G', 0, 0, 0}},
        {"0xFF but not a JPEG", {0xFF, 0x00, 0x12, 0x34}},
        {"JPEG header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
        {"empty", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A failed load leaves the error image behind, with another size, format and no mipmaps,
        // so each case needs the starting state set again.
        ASSERT_TRUE(m_Texture.InitTexture(4, 4, kTexFormatARGB32, Texture2D::kMipmapFlag, 1, 0));
        LogCapture log;
        EXPECT_FALSE(m_Texture.LoadImage(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(1u, log.Count("LoadImage:"));
        ASSERT_EQ(kErrorImageSize, m_Texture.GetDataWidth());
        ASSERT_EQ(kErrorImageSize, m_Texture.GetDataHeight());
        EXPECT_EQ(kTexFormatRGB24, m_Texture.GetTextureFormat());
        EXPECT_FALSE(m_Texture.HasMipMaps());
        // The size must be that of the error image alone, so no mip levels may follow it.
        ASSERT_EQ(sizeof(kErrorImageRGB24), m_Texture.GetImageByteSize());
        EXPECT_EQ(0, std::memcmp(kErrorImageRGB24, m_Texture.GetTextureData()->GetData(), sizeof(kErrorImageRGB24)));
    }
}

TEST_F(Texture2DPixels, TheErrorImageIsAWhiteSquareWithARedQuestionMark)
{
    // Row 0 is the bottom of the picture; 'R' red, '.' white.
    const char* const rows[kErrorImageSize] = {
        "...RR...", "...RR...", "........", "...RR...", "....RR..", ".RR..RR.", ".RR..RR.", "..RRRR..",
    };
    for (int y = 0; y < kErrorImageSize; ++y)
        for (int x = 0; x < kErrorImageSize; ++x)
        {
            // Three bytes a pixel, row after row: pixel (3, 0) starts at byte 9.
            const uint8_t* pixel = kErrorImageRGB24 + (y * kErrorImageSize + x) * 3;
            // Red and white both have full red, so green and blue are what tell them apart.
            const uint8_t other = rows[y][x] == 'R' ? 0 : 255;
            EXPECT_EQ((std::vector<uint8_t>{255, other, other}), std::vector<uint8_t>(pixel, pixel + 3))
                << x << ", " << y;
        }
}

TEST_F(Texture2DPixels, ATextureOfTheDecodedSizeAndFormatKeepsItsData)
{
    ASSERT_TRUE(m_Texture.InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipmapFlag, 1, 0));
    // Kept to compare addresses: the same pointer after loading means the pixels were written into
    // the existing storage.
    const SharedTextureData* before = m_Texture.GetTextureData();
    const std::vector<uint8_t> png = EncodePNG(2, 2, FourColourPixels());
    ASSERT_TRUE(m_Texture.LoadImage(png.data(), png.size()));
    EXPECT_EQ(before, m_Texture.GetTextureData()) << "no new storage for the same size and format";
    EXPECT_TRUE(m_Texture.HasMipMaps());
    // Bottom row first: blue, white; level 1 averages all four.
    const uint8_t* pixels = m_Texture.GetTextureData()->GetData();
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(pixels, pixels + 4)) << "ARGB blue";
    // Two of the four pixels have full red (red and white) and two have full green (green and
    // white), so each average is 510 / 4 = 127.5; the tolerance of 1 allows either rounding.
    std::vector<ColorRGBA32> level1(1);
    ASSERT_TRUE(m_Texture.GetPixels32(1, level1.data(), 1));
    EXPECT_NEAR(128, level1[0].r, 1);
    EXPECT_NEAR(128, level1[0].g, 1);
}

TEST_F(Texture2DPixels, ATextureSavedAsPNGLoadsBackPixelForPixel)
{
    // The encoder writes the last row (the top of the picture) first and
    // the loader puts the file's first row last, so rows come back in place.
    ASSERT_TRUE(m_Texture.InitTexture(5, 3, kTexFormatRGBA32, 0, 1, 0));
    uint8_t* pixels = m_Texture.GetImageData(0);
    // Steps of 7 give all 60 bytes different values even after wrapping at 256, so a swapped row,
    // pixel or channel cannot go unnoticed. Alpha varies too and must survive the file.
    for (int i = 0; i < 5 * 3 * 4; ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    ImageReference view;
    ASSERT_TRUE(m_Texture.ExtractImage(view, 0, 0));
    DynamicArray<uint8_t> png(kMemTempAllocId);
    ASSERT_TRUE(ConvertImageToPNG(view, png));
    std::vector<ColorRGBA32> saved(15);
    ASSERT_TRUE(m_Texture.GetPixels32(0, saved.data(), 15));

    // A second texture that was never sized, so its size and format come from loading alone.
    Texture2D loaded{kMemTextureId, kCreateAndRegister};
    ASSERT_TRUE(loaded.LoadImage(png.data(), png.size()));
    EXPECT_EQ(kTexFormatARGB32, loaded.GetTextureFormat());
    std::vector<ColorRGBA32> back(15);
    ASSERT_TRUE(loaded.GetPixels32(0, back.data(), 15));
    // Compared as colours and not as raw bytes, because the saved texture is RGBA32 and the loaded
    // one ARGB32.
    EXPECT_EQ(saved, back);
}

TEST_F(Texture2DPixels, LoadingCanMarkTheTextureNonReadable)
{
    const std::vector<uint8_t> png = EncodePNG(2, 2, FourColourPixels());
    ASSERT_TRUE(m_Texture.LoadImage(png.data(), png.size()));
    EXPECT_TRUE(m_Texture.IsReadable());
    // The last argument clears readability after the load. The texture is still readable when the
    // call starts, since the first load left it so.
    ASSERT_TRUE(m_Texture.LoadImage(png.data(), png.size(), 0, true));
    EXPECT_FALSE(m_Texture.IsReadable());
}

TEST_F(Texture2DPixels, AnUndefinedImageLogsAndReadsOpaqueWhite)
{
    ASSERT_TRUE(m_Texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 3, 0));
    // Clears the third image alone. The others keep their 0xCD fill, so a transparent black result
    // shows that the read used the right image.
    std::memset(m_Texture.GetImageData(2), 0, 16);
    ExpectColorNear({0, 0, 0, 0}, m_Texture.GetPixelBilinear(2, 0.5f, 0.5f), 0.0f);
    // With three images the valid numbers are 0 to 2, so these are the nearest ones outside.
    for (int image : {-1, 3})
    {
        LogCapture log;
        ExpectColorNear({1, 1, 1, 1}, m_Texture.GetPixelBilinear(image, 0.5f, 0.5f), 0.0f);
        EXPECT_EQ(1u, log.Count("GetPixelBilinear called on an undefined image (valid values are 0 - 2")) << image;
    }
}

TEST_F(Texture2DPixels, CoordinatesWithNoPlaceInTheTextureReadOpaqueWhite)
{
    ASSERT_TRUE(m_Texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    // New pixels start as 0xCD; transparent black marks a place that was read.
    std::memset(m_Texture.GetImageData(0), 0, 4 * 4 * 4);
    // 3e38 is still a finite float, but times the width of 4 it passes the largest float, about
    // 3.4e38, and becomes infinite. NaN and infinity have no place to begin with.
    const float kNoPlace[][2] = {{3e38f, 0.5f}, {0.5f, -3e38f}, {NAN, 0.5f}, {0.5f, INFINITY}};
    for (const auto& uv : kNoPlace)
        ExpectColorNear({1, 1, 1, 1}, m_Texture.GetPixelBilinear(0, uv[0], uv[1]), 0.0f);
    // Large but finite coordinates still wrap into the texture, so this reads the cleared pixels
    // and not the white fallback.
    ExpectColorNear({0, 0, 0, 0}, m_Texture.GetPixelBilinear(0, 1e6f, -1e6f), 0.0f);
}

TEST_F(Texture2DPixels, BlockCompressedImagesAreDecodedToBeRead)
{
    // One DXT1 block: both end colours pure red (RGB565 0xF800), every texel index 0.
    ASSERT_TRUE(m_Texture.InitTexture(4, 4, kTexFormatDXT1, 0, 1, 0));
    // The end colours are stored low byte first, so 0xF800 appears as 00 F8. The zero indices all
    // pick the first colour, which is opaque even though equal end colours select the mode with a
    // transparent entry.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // The eight bytes are the entire 4 x 4 image, so any sampling place gives the same red.
    std::memcpy(m_Texture.GetImageData(0), block, sizeof(block));
    ExpectColorNear({1, 0, 0, 1}, m_Texture.GetPixelBilinear(0, 0.4f, 0.9f), 1e-5f);
}
}  // namespace

// Applies the changes one after another to the same texture and compares the version number before
// and after each.
TEST_F(Texture2DPixels, TheImageVersionGrowsWithEveryPossibleChangeOfThePixels)
{
    const std::vector<uint8_t> png = EncodePNG(2, 2, FourColourPixels());
    Texture2D& texture = m_Texture;
    const Texture2D& reader = m_Texture;
    using Change = void (*)(Texture2D& texture, const std::vector<uint8_t>& png);
    struct Case
    {
        const char* change;
        Change apply;
        bool grows;
    };
    const Change sized = [](Texture2D& t, const std::vector<uint8_t>&) {
        t.InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
    };
    const Change loaded = [](Texture2D& t, const std::vector<uint8_t>& p) { t.LoadImage(p.data(), p.size()); };
    // The non-const GetImageData hands out a writable pointer, so asking for it has to count as a
    // change.
    const Change written = [](Texture2D& t, const std::vector<uint8_t>&) { t.GetImageData(0)[0] = 7; };
    // The cast selects the const overload, which cannot be used to write and must leave the
    // version alone.
    const Change read = [](Texture2D& t, const std::vector<uint8_t>&) {
        (void)static_cast<const Texture2D&>(t).GetImageData(0);
    };
    // A width of 0 is refused, and a refused call changes nothing, so the version stays too.
    const Change refused = [](Texture2D& t, const std::vector<uint8_t>&) {
        t.InitTexture(0, 2, kTexFormatRGBA32, 0, 1, 0);
    };
    const Change emptied = [](Texture2D& t, const std::vector<uint8_t>&) { t.SetDimensions(4, 4); };
    // The order matters, because each row starts from what the previous one left: the second
    // repeats the first size, the write and the read need pixels, and the row that leaves none
    // comes last.
    const Case cases[] = {
        {"sized", sized, true},
        {"sized again alike", sized, true},
        {"loaded at the same size", loaded, true},
        {"written", written, true},
        {"read", read, false},
        {"refused size", refused, false},
        {"resized without pixels", emptied, true},
    };
    for (const Case& c : cases)
    {
        const uint32_t before = reader.GetImageVersion();
        c.apply(texture, png);
        // Checks whether the number differs, so a row passes if it changes when expected and stays
        // equal when not.
        EXPECT_EQ(c.grows, reader.GetImageVersion() != before) << c.change;
    }
}
