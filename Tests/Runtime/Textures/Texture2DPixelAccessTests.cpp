// Pixel access on a Texture2D: the readability messages, whole-level reads
// and writes with their buffer and level checks, reading back the target,
// resizing and applying.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using Texture2DPixelAccess = TextureTestFixture;

// Checks level and rectangle reads, writes, readback, resizing and applying by both their result
// and their log messages. A LogCapture opened just before a call, often in a scope of its own,
// keeps the messages of one step apart from the next. New pixels are filled with 0xCD, so that
// value in a result marks a pixel nobody has written. The text below is the message for a texture
// that is not readable, as opposed to one that never had any data.
constexpr const char* kNotReadable =
    "Texture 'Boards' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
    "readable in the Texture Import Settings.";

TEST_F(Texture2DPixelAccess, ATextureWithoutPixelsSaysWhyItHasNone)
{
    Texture2D& readable = MakeTexture();
    // The messages quote the texture's name, so it must match the one in the expected texts.
    readable.SetName("Boards");
    {
        LogCapture log;
        // The texture has not been initialised yet, so there is nothing to sample: the read logs
        // the reason and returns white.
        const ColorRGBAf white = readable.GetPixelBilinear(0, 0.5f, 0.5f);
        EXPECT_EQ(1.0f, white.r);
        EXPECT_EQ(1u, log.Count("Texture 'Boards' has no data"));
    }
    ASSERT_TRUE(readable.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    // The second argument makes the texture non-readable, and the upload then drops the pixels.
    // The data is missing as before, but the message must now give readability as the reason.
    readable.Apply(false, true);
    EXPECT_EQ(nullptr, readable.GetTextureData()) << "an unreadable texture drops its pixels after upload";
    LogCapture log;
    readable.GetPixelBilinear(0, 0.5f, 0.5f);
    EXPECT_EQ(1u, log.Count(kNotReadable));
}

TEST_F(Texture2DPixelAccess, GetPixels32NeedsABufferForTheWholeLevel)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(64, 64, kTexFormatARGB32, Texture2D::kMipmapFlag, 1, 0));
    std::vector<ColorRGBA32> colors(256);
    {
        LogCapture log;
        // Level 2 of a 64 x 64 texture is 16 x 16, or 256 pixels, so 255 is one short and 256
        // below is just enough.
        EXPECT_FALSE(texture.GetPixels32(2, colors.data(), 255));
        EXPECT_EQ(1u, log.Count("GetPixels32 failed: insufficent pixel buffer size (255), must be at least 16 x 16"));
    }
    EXPECT_TRUE(texture.GetPixels32(2, colors.data(), 256));
    EXPECT_EQ(0xCD, colors[0].r);

    Texture2D& pvrtc = MakeTexture();
    ASSERT_TRUE(pvrtc.InitTexture(16, 16, kTexFormatPVRTC_RGB4, Texture2D::kMipmapFlag, 1, 0));
    LogCapture log;
    // Level 2 of 16 x 16 is 4 x 4, but the format needs at least 8 x 8, so 64 entries are required
    // and 63 is refused.
    EXPECT_FALSE(pvrtc.GetPixels32(2, colors.data(), 63));
    EXPECT_EQ(1u, log.Count("(63), must be at least 8 x 8")) << "a 4 x 4 level is raised to the 8-pixel block";
}

TEST_F(Texture2DPixelAccess, GetPixelsReadsARectangleOfOneLevelAndImage)
{
    Texture2D& texture = MakeTexture();
    std::vector<ColorRGBA32> colors(4);
    {
        LogCapture log;
        // The width is 0 and the texture has no data yet, so the test for an empty rectangle has
        // to come before the one for missing pixels.
        EXPECT_TRUE(texture.GetPixels(0, 0, 0, 3, 0, colors.data(), 0)) << "an empty rectangle needs no data";
        EXPECT_TRUE(log.Entries().empty());
    }
    ASSERT_TRUE(texture.InitTexture(8, 4, kTexFormatRGB24, Texture2D::kMipmapFlag, 1, 0));
    // Level 1 is 4 x 2; mark its pixel (3, 1).
    uint8_t* level1 = texture.GetImageData(0) + 8 * 4 * 3;
    // Level 1 starts after the 96 bytes of level 0. Pixel (3, 1) is number 7 in a row length of 4,
    // which puts its red byte 21 bytes further on.
    level1[(1 * 4 + 3) * 3] = 7;
    // Reads two pixels from (2, 1) on level 1, so the first result is an untouched neighbour and
    // the second is the marked pixel.
    ASSERT_TRUE(texture.GetPixels(2, 1, 2, 1, 1, colors.data(), 0));
    EXPECT_EQ(0xCD, colors[0].r);
    EXPECT_EQ(7, colors[1].r);
    EXPECT_EQ(255, colors[1].a);

    struct Refusal
    {
        int x, width, mipLevel, imageIndex;
        const char* message;
    };
    // An 8 x 4 texture has levels 0 to 3, so 4 is the first one outside. In the last row 4 + 5 is
    // 9, one column past the width.
    const Refusal refusals[] = {
        {0, 1, 4, 0, "Invalid mip level"},
        {0, 1, -1, 0, "Invalid mip level"},
        {0, 1, 0, 1, "GetPixels called on an undefined image (valid values are 0 - 0"},
        {4, 5, 0, 0, "Texture rectangle is out of bounds (4 + 5 > 8)"},
    };
    for (const Refusal& r : refusals)
    {
        LogCapture log;
        // The buffer has four entries and the last case asks for five pixels, so a refusal must
        // come before anything is written.
        EXPECT_FALSE(texture.GetPixels(r.x, 0, r.width, 1, r.mipLevel, colors.data(), r.imageIndex)) << r.message;
        EXPECT_EQ(1u, log.Count(r.message)) << r.message;
    }
}

TEST_F(Texture2DPixelAccess, GetPixelsDecodesCompressedLevels)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatETC2_RGBA8, 0, 1, 0));
    std::vector<ColorRGBA32> whole(64);
    ASSERT_TRUE(texture.GetPixels32(0, whole.data(), 64));
    std::vector<ColorRGBA32> part(6);
    // Columns 3 to 5 cross the border between two 4 x 4 blocks, so the rectangle cannot be taken
    // from a single decoded block.
    ASSERT_TRUE(texture.GetPixels(3, 2, 3, 2, 0, part.data(), 0));
    // The rectangle's first pixel is number 2 * 8 + 3 = 19 of the whole level, and its last is
    // number 3 * 8 + 5 = 29.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(whole[(2 + row) * 8 + 3 + column], part[row * 3 + column]) << column << ", " << row;
}

TEST_F(Texture2DPixelAccess, FormatsWithoutADecoderAreRefusedAndLeaveTheBuffer)
{
    for (int format : {kTexFormatATC_RGB4, kTexFormatASTC_RGB_4x4})
    {
        Texture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTexture(8, 8, format, 0, 1, 0));
        // A recognisable colour, so that the last check can tell an untouched buffer from one that
        // was cleared or partly filled.
        std::vector<ColorRGBA32> colors(64, ColorRGBA32{1, 2, 3, 4});
        LogCapture log;
        EXPECT_FALSE(texture.GetPixels32(0, colors.data(), 64)) << format;
        EXPECT_EQ(1u, log.Count("no decoder for this compressed format")) << format;
        EXPECT_EQ((ColorRGBA32{1, 2, 3, 4}), colors[0]) << format;
    }
}

TEST_F(Texture2DPixelAccess, LevelsOutsideTheDataAreRefusedForReadsAndWrites)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    std::vector<ColorRGBA32> colors(16);
    // The texture has level 0 alone, so these are the nearest invalid levels on either side.
    for (int level : {-1, 1})
    {
        LogCapture log;
        EXPECT_FALSE(texture.GetPixels32(level, colors.data(), 16));
        texture.SetPixels32(level, colors.data(), 16);
        // One message comes from the read and one from the write. SetPixels32 returns nothing, so
        // the log is where its refusal shows.
        EXPECT_EQ(2u, log.Count("Invalid mip level")) << level;
    }
}

TEST_F(Texture2DPixelAccess, SetPixels32WritesExactlyOneLevelAndNothingElse)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGB24, 0, 1, 0));
    std::vector<ColorRGBA32> colors(5, ColorRGBA32{10, 20, 30, 40});
    // Five colours do not fit a 2 x 2 level. The whole write is refused, rather than the first
    // four being stored.
    texture.SetPixels32(0, colors.data(), 5);
    EXPECT_EQ(0xCD, texture.GetTextureData()->GetData()[0]) << "one pixel too many changes nothing";
    texture.SetPixels32(0, colors.data(), 4);
    const uint8_t* pixels = texture.GetTextureData()->GetData();
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 30}), std::vector<uint8_t>(pixels, pixels + 3));
    std::vector<ColorRGBA32> back(4);
    ASSERT_TRUE(texture.GetPixels32(0, back.data(), 4));
    EXPECT_EQ(255, back[3].a) << "RGB24 reads back opaque";
}

TEST_F(Texture2DPixelAccess, ReadPixelsChecksTheDestinationAndClipsTheRead)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(256, 4, kTexFormatRGB24, 0, 1, 0));
    {
        LogCapture log;
        // Column 256 is one past the last column of a 256-wide texture, so there is no room for
        // even one pixel.
        texture.ReadPixels(0, 0, 0, 10, 1, 256, 0, false, false);
        EXPECT_EQ(1u, log.Count("Trying to read pixels out of bounds"));
    }
    LogCapture log;
    // Starting at column 100 leaves 256 - 100 = 156 columns, so a read of 300 is cut to that
    // width.
    texture.ReadPixels(0, 0, 0, 300, 1, 100, 0, false, false);
    ASSERT_EQ(1u, m_Device.readbacks.size());
    EXPECT_EQ(156, m_Device.readbacks[0].width);
    EXPECT_EQ(100, m_Device.readbacks[0].destX);
    // Five columns starting at -5 end at -1, so none of them lies on the target and the device is
    // not asked.
    texture.ReadPixels(0, -5, 0, 5, 1, 0, 0, false, false);
    EXPECT_EQ(1u, m_Device.readbacks.size()) << "a read clipped to nothing reads nothing";
}

TEST_F(Texture2DPixelAccess, ResizeAndApplyFollowReadabilityAndFormat)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatDXT5, Texture2D::kMipmapFlag, 1, 0));
    {
        LogCapture log;
        // A mipmap rebuild is requested here, yet compressed data is uploaded as it stands and
        // nothing is logged.
        texture.Apply(true, false);
        EXPECT_EQ(0u, log.Count("Rebuilding mipmaps")) << "compressed data uploads without a rebuild";
        EXPECT_EQ(1u, m_Device.uploads.size());
    }
    EXPECT_TRUE(texture.Resize(16, 4, kTexFormatRGBA32, false));
    EXPECT_EQ(16, texture.GetDataWidth());
    {
        LogCapture log;
        EXPECT_FALSE(texture.Resize(16, 4, kTexFormatDXT1, false));
        EXPECT_EQ(1u, log.Count("Can't resize to a compressed texture format"));
    }
    texture.SetIsReadable(false);
    LogCapture log;
    // The same compressed format is asked for again, but now the readability message appears, so
    // that check comes before the one for the format.
    EXPECT_FALSE(texture.Resize(16, 4, kTexFormatDXT1, false));
    EXPECT_EQ(1u, log.Count("Texture is not readable."));
}
}  // namespace
