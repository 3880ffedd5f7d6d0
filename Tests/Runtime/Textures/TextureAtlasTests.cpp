// Packing textures into an atlas: sizes and rectangles, reduced sources,
// block copies of DXT sources, the atlas format, duplicates and nulls, and
// the growth and shrinking steps at a maximum that is not a power of two.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Textures/TextureAtlas.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Default maximum for Pack, and also the side of the sources in the test with many large ones.
constexpr int kTerrainAtlasSize = 2048;

class TextureAtlasTest : public TextureTestFixture
{
protected:
    // A readable source of one colour (RGBA32), or with mip maps.
    Texture2D& MakeSource(int width, int height, int format = kTexFormatRGBA32, bool mipMaps = false,
                          uint8_t fill = 0x40)
    {
        Texture2D& texture = MakeTexture();
        EXPECT_TRUE(texture.InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapFlag : 0, 1, 0));
        // The fill writes raw bytes. For RGBA32 it sets all four channels alike; for DXT formats
        // it sets the bytes of the blocks, which the block copy tests then look for in the atlas.
        std::memset(texture.GetImageData(0), fill, texture.GetImageByteSize());
        return texture;
    }

    std::vector<Rectf> Pack(Texture2D& atlas, std::vector<Texture2D*> sources, int maximum = kTerrainAtlasSize,
                            bool* packed = nullptr)
    {
        // Rectangles start at -1, so one that the packer skipped can be told from one it set to
        // zero. Null sources keep their slot, and results stay in the order of the sources.
        std::vector<Rectf> rects(sources.size(), Rectf{-1, -1, -1, -1});
        const bool result =
            atlas.PackTextures(maximum, static_cast<int>(sources.size()), sources.data(), rects.data(), 0, true, false);
        // A caller that passes packed takes over the check of the result; otherwise a failed
        // packing fails the test at this point.
        if (packed != nullptr)
            *packed = result;
        else
            EXPECT_TRUE(result);
        return rects;
    }
};

TEST_F(TextureAtlasTest, OneSourceFillsItsAtlas)
{
    Texture2D& atlas = MakeTexture();
    const std::vector<Rectf> rects = Pack(atlas, {&MakeSource(64, 64)});
    EXPECT_EQ(64, atlas.GetDataWidth());
    EXPECT_EQ(64, atlas.GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, atlas.GetTextureFormat());
    // Rectangles are fractions of the atlas, not pixels, so a source that fills it gets a width
    // and height of 1.
    EXPECT_EQ((Rectf{0, 0, 1, 1}), rects[0]);
    std::vector<ColorRGBA32> pixels(64 * 64);
    ASSERT_TRUE(atlas.GetPixels32(0, pixels.data(), 64 * 64));
    EXPECT_EQ(0x40, pixels[64 * 64 - 1].r);
}

TEST_F(TextureAtlasTest, TwoSourcesSitSideBySide)
{
    Texture2D& atlas = MakeTexture();
    const std::vector<Rectf> rects = Pack(atlas, {&MakeSource(64, 64, kTexFormatRGBA32, false, 0x10),
                                                  &MakeSource(64, 64, kTexFormatRGBA32, false, 0x20)});
    EXPECT_EQ(128, atlas.GetDataWidth());
    EXPECT_EQ(64, atlas.GetDataHeight());
    // 64 of 128 pixels across is 0.5, while the height is used in full.
    EXPECT_EQ((Rectf{0, 0, 0.5f, 1}), rects[0]);
    EXPECT_EQ((Rectf{0.5f, 0, 0.5f, 1}), rects[1]);
    std::vector<ColorRGBA32> pixels(128 * 64);
    ASSERT_TRUE(atlas.GetPixels32(0, pixels.data(), 128 * 64));
    // Both indices lie in the first row: column 10 is inside the first source, and column 100 is
    // past the border at 64 and so inside the second.
    EXPECT_EQ(0x10, pixels[10].r);
    EXPECT_EQ(0x20, pixels[100].r);
}

TEST_F(TextureAtlasTest, ASourceAboveTheMaximumIsScaledDown)
{
    Texture2D& source = MakeSource(4096, 1024);
    // Left half red, right half blue, so the scaled copy shows both.
    uint8_t* pixels = source.GetImageData(0);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 4096; ++x)
        {
            // The index is widened before the multiplication by the row length. Only red and blue
            // are written; green and alpha keep the fill value.
            uint8_t* pixel = pixels + (static_cast<size_t>(y) * 4096 + x) * 4;
            pixel[0] = x < 2048 ? 255 : 0;
            pixel[2] = x < 2048 ? 0 : 255;
        }
    Texture2D& atlas = MakeTexture();
    const std::vector<Rectf> rects = Pack(atlas, {&source});
    EXPECT_EQ(2048, atlas.GetDataWidth());
    // The sides are limited one by one: 4096 drops to 2048, while 1024 is within the maximum and
    // stays. The picture is therefore squeezed in width only.
    EXPECT_EQ(1024, atlas.GetDataHeight());
    EXPECT_EQ((Rectf{0, 0, 1, 1}), rects[0]);
    std::vector<ColorRGBA32> read(2048 * 1024);
    ASSERT_TRUE(atlas.GetPixels32(0, read.data(), 2048 * 1024));
    // Columns 100 and 1900 of the middle row stand for columns 200 and 3800 of the source, well
    // away from the colour border where scaling may blend.
    EXPECT_EQ(255, read[512 * 2048 + 100].r);
    EXPECT_EQ(255, read[512 * 2048 + 1900].b);
}

TEST_F(TextureAtlasTest, DXT1SourcesWithMipMapsAreCopiedBlockByBlock)
{
    Texture2D& first = MakeSource(64, 64, kTexFormatDXT1, true, 0x11);
    Texture2D& second = MakeSource(64, 64, kTexFormatDXT1, true, 0x22);
    Texture2D& atlas = MakeTexture();
    Pack(atlas, {&first, &second});
    ASSERT_EQ(kTexFormatDXT1, atlas.GetTextureFormat());
    ASSERT_TRUE(atlas.HasMipMaps());
    const uint8_t* data = atlas.GetImageData(0);
    // Level 0 is 32 x 16 blocks of 8 bytes: the second source starts at block 16.
    EXPECT_EQ(0x11, data[0]);
    EXPECT_EQ(0x22, data[16 * 8]);
    // Last byte of level 0: block 15 x 32 + 31 = 511, times 8, plus 7 is 4095 of 4096 bytes. The
    // second source must therefore reach the far corner.
    EXPECT_EQ(0x22, data[(15 * 32 + 31) * 8 + 7]);
    // Level 1 (64 x 32) follows; the second source's blocks start at block 8.
    const uint8_t* level1 = data + CalculateImageSize(128, 64, kTexFormatDXT1);
    EXPECT_EQ(0x11, level1[0]);
    EXPECT_EQ(0x22, level1[8 * 8]);
}

TEST_F(TextureAtlasTest, ADXT5SourceMakesADXT5AtlasWithExpandedDXT1Blocks)
{
    Texture2D& plain = MakeSource(64, 64, kTexFormatDXT1, true, 0x11);
    Texture2D& alpha = MakeSource(64, 64, kTexFormatDXT5, true, 0x55);
    Texture2D& atlas = MakeTexture();
    const std::vector<Rectf> rects = Pack(atlas, {&plain, &alpha});
    ASSERT_EQ(kTexFormatDXT5, atlas.GetTextureFormat());
    const uint8_t* data = atlas.GetImageData(0);
    // The test does not assume which source is placed on the left. It reads the side from the
    // rectangle, and 16 - plainBlock then gives the first block of the other source.
    const int plainBlock = rects[0].x == 0.0f ? 0 : 16;
    const uint8_t* expanded = data + plainBlock * 16;
    // A DXT5 block has 16 bytes, 8 for alpha followed by 8 for colour. An 8-byte DXT1 block thus
    // becomes the second half, and bytes 8 to 15 must hold its unchanged fill.
    EXPECT_EQ(0xFF, expanded[0]) << "an opaque alpha block first";
    EXPECT_EQ(0x11, expanded[8]);
    EXPECT_EQ(0x11, expanded[15]);
    EXPECT_EQ(0x55, data[(16 - plainBlock) * 16]);
}

TEST_F(TextureAtlasTest, MixedMipSettingsFallBackToARGB32)
{
    Texture2D& atlas = MakeTexture();
    // The formats agree and only the mip maps differ. That alone rules out the block copy, yet the
    // atlas still gets mip maps.
    Pack(atlas, {&MakeSource(64, 64, kTexFormatDXT1, true), &MakeSource(64, 64, kTexFormatDXT1, false)});
    EXPECT_EQ(kTexFormatARGB32, atlas.GetTextureFormat());
    EXPECT_TRUE(atlas.HasMipMaps());
}

TEST_F(TextureAtlasTest, SixteenBitSourcesKeepSixteenBitsWhereTheDeviceHasThem)
{
    struct Case
    {
        const char* name;
        bool argb4444;
        bool rgba4444;
        int expected;
    };
    // The sources mix both 16-bit formats in every case, so the device decides: ARGB4444 is
    // preferred, RGBA4444 comes next, and 32 bits are used when neither is there.
    const Case cases[] = {
        {"both", true, true, kTexFormatARGB4444},
        {"RGBA4444 only", false, true, kTexFormatRGBA4444},
        {"neither", false, false, kTexFormatARGB32},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GetDeviceCaps().textureFormatSupported[kTexFormatARGB4444] = test.argb4444;
        GetDeviceCaps().textureFormatSupported[kTexFormatRGBA4444] = test.rgba4444;
        Texture2D& atlas = MakeTexture();
        Pack(atlas, {&MakeSource(32, 32, kTexFormatARGB4444), &MakeSource(32, 32, kTexFormatRGBA4444)});
        EXPECT_EQ(test.expected, atlas.GetTextureFormat());
    }
    Texture2D& atlas = MakeTexture();
    // The last case left both formats unsupported. Support is turned on again so that only the
    // RGB24 source can be the reason for the 32-bit atlas.
    GetDeviceCaps().textureFormatSupported[kTexFormatARGB4444] = true;
    Pack(atlas, {&MakeSource(32, 32, kTexFormatARGB4444), &MakeSource(32, 32, kTexFormatRGB24)});
    EXPECT_EQ(kTexFormatARGB32, atlas.GetTextureFormat()) << "one source of another format";
}

TEST_F(TextureAtlasTest, DuplicatesShareARectangleAndNullsGetNone)
{
    Texture2D& source = MakeSource(32, 32);
    Texture2D& other = MakeSource(32, 32);
    Texture2D& atlas = MakeTexture();
    const std::vector<Rectf> rects = Pack(atlas, {&source, nullptr, &other, &source});
    EXPECT_EQ(64, atlas.GetDataWidth()) << "the duplicate is packed once";
    EXPECT_EQ(rects[0], rects[3]);
    // The packer has to write zeros for a null source; an untouched slot would still hold -1.
    EXPECT_EQ((Rectf{0, 0, 0, 0}), rects[1]);
    EXPECT_NE(rects[0], rects[2]);

    Texture2D& empty = MakeTexture();
    // A list of nothing but nulls counts as success, since Pack expects true, and the atlas keeps
    // its width of 0.
    std::vector<Rectf> none = Pack(empty, {nullptr});
    EXPECT_EQ((Rectf{0, 0, 0, 0}), none[0]);
    EXPECT_EQ(0, empty.GetDataWidth());
}

TEST_F(TextureAtlasTest, AMaximumBelowEightIsRaisedToEight)
{
    Texture2D& atlas = MakeTexture();
    // With the maximum raised from 4 to 8, the 16 x 16 source is reduced to 8 x 8 and fills the
    // atlas.
    const std::vector<Rectf> rects = Pack(atlas, {&MakeSource(16, 16)}, 4);
    EXPECT_EQ(8, atlas.GetDataWidth());
    EXPECT_EQ(8, atlas.GetDataHeight());
    EXPECT_EQ((Rectf{0, 0, 1, 1}), rects[0]);
}

TEST_F(TextureAtlasTest, AMaximumThatIsNoPowerOfTwoIsReachedAndShrinksFollow)
{
    struct Case
    {
        const char* name;
        int firstWidth, firstHeight, secondWidth, secondHeight;
        float firstRectWidth;
    };
    // In the first case 900 + 100 is exactly 1000, so both fit unscaled and the width is 900 /
    // 1000. In the second 990 + 20 is 1010, too much for either side; three quarters give 742
    // (from 742.5) and 15, which fit, and 742 / 1000 is 0.742.
    const Case cases[] = {
        // Grows from 512 x 512; each doubled side stops at 1000.
        {"grown to the maximum", 900, 100, 100, 900, 0.9f},
        // Does not fit at 1000 x 1000 until both shrink to three quarters.
        {"shrunk at the maximum", 990, 990, 20, 20, 0.742f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Texture2D& atlas = MakeTexture();
        bool packed = false;
        const std::vector<Rectf> rects = Pack(
            atlas, {&MakeSource(test.firstWidth, test.firstHeight), &MakeSource(test.secondWidth, test.secondHeight)},
            1000, &packed);
        ASSERT_TRUE(packed);
        // The atlas stays at the maximum of 1000 when the sources shrink; it is not rounded to a
        // power of two.
        EXPECT_EQ(1000, atlas.GetDataWidth());
        EXPECT_EQ(1000, atlas.GetDataHeight());
        EXPECT_FLOAT_EQ(test.firstRectWidth, rects[0].width);
    }
}

TEST_F(TextureAtlasTest, AreasOfManyLargeSourcesDoNotWrap)
{
    // 512 sources of 2048 x 2048 hold 2^31 pixels; without pixel data they
    // are packed by size alone.
    std::vector<Texture2D*> sources;
    for (int i = 0; i < 512; ++i)
    {
        Texture2D& source = MakeTexture();
        // Setting only the dimensions avoids allocating pixels, which would take gigabytes for all
        // 512 sources. 2^31 is one more than an int can hold, so a sum of areas kept in an int
        // would turn negative.
        source.SetDimensions(kTerrainAtlasSize, kTerrainAtlasSize);
        sources.push_back(&source);
    }
    Texture2D& atlas = MakeTexture();
    std::vector<Rectf> rects(sources.size());
    LogCapture log;
    // The free function is called directly, as these sources have no pixels that could be copied
    // into the atlas.
    ASSERT_TRUE(PackTextureAtlas(atlas, kTerrainAtlasSize, static_cast<int>(sources.size()), sources.data(),
                                 rects.data(), 0, false));
    EXPECT_EQ(kTerrainAtlasSize, atlas.GetDataWidth());
    EXPECT_EQ(kTerrainAtlasSize, atlas.GetDataHeight());
    for (const Rectf& rect : rects)
    {
        // Even after heavy shrinking each source must keep a visible width and lie within the
        // atlas.
        EXPECT_GT(rect.width, 0.0f);
        EXPECT_LE(rect.x + rect.width, 1.0f);
        EXPECT_LE(rect.y + rect.height, 1.0f);
    }
}

TEST_F(TextureAtlasTest, FinishingAnAtlasWithoutPixelsRebuildsNothing)
{
    Texture2D& atlas = MakeTexture();
    atlas.SetDimensions(64, 64);
    LogCapture log;
    // The atlas has dimensions but no pixel memory, so finishing must neither touch level 1 nor
    // allocate anything. Passing true leaves it unreadable, whereas false in the next test leaves
    // it readable.
    FinishPackedAtlas(atlas, true);
    EXPECT_FALSE(atlas.IsReadable());
    EXPECT_EQ(nullptr, atlas.GetTextureData());
}

TEST_F(TextureAtlasTest, FinishingRebuildsTheMipLevelsOfAnUncompressedAtlas)
{
    Texture2D& source = MakeSource(64, 64, kTexFormatRGBA32, true, 0x80);
    Texture2D& atlas = MakeTexture();
    std::vector<Rectf> rects(1);
    Texture2D* sources[] = {&source};
    // Cleared level 1 shows whether the finish rebuilt it from level 0.
    ASSERT_TRUE(atlas.PackTextures(kTerrainAtlasSize, 1, sources, rects.data(), 0, false, false));
    ImageReference level1;
    ASSERT_TRUE(atlas.ExtractImage(level1, 0, 1));
    // Row bytes times height covers the whole level. The write goes through the reference into the
    // atlas's own memory, so the cleared level is what the finish finds.
    std::memset(level1.GetImageData(), 0, static_cast<size_t>(level1.GetRowBytes()) * level1.GetHeight());
    FinishPackedAtlas(atlas, false);
    // The level is extracted again, so the check does not depend on the earlier reference still
    // pointing at the atlas's pixels. The mean of equal bytes is the same byte, hence 0x80.
    ASSERT_TRUE(atlas.ExtractImage(level1, 0, 1));
    EXPECT_EQ(0x80, level1.GetImageData()[0]);
    EXPECT_TRUE(atlas.IsReadable());
}
}  // namespace
