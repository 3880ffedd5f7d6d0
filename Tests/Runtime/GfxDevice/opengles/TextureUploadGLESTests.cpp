// Whole-chain and sub-rectangle uploads on Mesa: storage levels, faces,
// decompression and conversion read back pixel by pixel, and data too short
// for its chain refused before anything reaches GL.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/TextureTestSupport.h"
#include "Tests/Runtime/Images/KnownBlocks.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Uploads small textures through the device, then checks three things: the GL calls recorded, the
// messages logged and the pixels read back through a separate framebuffer. Tests switch entries in
// the device capabilities to force a conversion or decompression path; the base fixture restores
// them after each test, but within a test a change lasts across loop iterations. Recorders and log
// captures are created just before the upload under test, so earlier setup does not count. Block
// looks up a known compressed block by its label and, when none matches, records a failure and
// returns the first one, so its callers get a valid reference either way.
const KnownBlock& Block(const char* what)
{
    for (const KnownBlock& block : kKnownBlocks)
        if (std::strcmp(block.what, what) == 0)
            return block;
    ADD_FAILURE() << "no block " << what;
    return kKnownBlocks[0];
}

std::vector<uint8_t> Filled(size_t bytes, uint8_t value) { return std::vector<uint8_t>(bytes, value); }

class TextureUploadGLESTest : public TextureGLESTest
{
protected:
    TextureID NewTexture() { return GfxDevice::CreateTextureID(); }
};
}  // namespace

TEST_F(TextureUploadGLESTest, PVRTCLevelsBelowEightPixelsAreNotAllocated)
{
    const uint32_t texture = m_Api->CreateTexture(kTextureDimension2D);
    // AllocateTextureStorage is given a target and no texture name, so the texture has to be bound
    // before the call.
    m_Api->BindTextureOnUnit(0, texture, kTextureDimension2D);
    GLCallRecorder recorder(*m_Api);
    // Nine levels are asked for, 256 down to 1. Those of 256, 128, 64, 32, 16 and 8 pixels remain,
    // which makes six; 4, 2 and 1 are left out.
    EXPECT_EQ(6, AllocateTextureStorage(*m_Api, kTextureDimension2D, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 256, 256, 1,
                                        9));
    EXPECT_TRUE(recorder.Contains(GLCall("glTexStorage2D", GL_TEXTURE_2D, 6, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 256,
                                         256)))
        << recorder.Text();
    // The highest level index is one less than the count, 6 - 1 = 5. It keeps sampling within the
    // levels that exist.
    EXPECT_TRUE(recorder.Contains(GLCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 5)))
        << recorder.Text();
    m_Api->gl.glGetError();  // Mesa has no PVRTC: the storage call itself fails there.
    // DeleteTexture is handed a non-const copy, since `texture` itself is const.
    uint32_t name = texture;
    m_Api->DeleteTexture(name);
}

TEST_F(TextureUploadGLESTest, TheOnePixelLevelIsDropped)
{
    const TextureID texture = NewTexture();
    // The data covers all seven levels, 64 down to 1, so the upload drops the last level by its
    // own choice and not for want of bytes.
    const size_t chain = CalculateTextureChainSize(kTexFormatRGBA32, 64, 64, 1, 7);
    const std::vector<uint8_t> data = Filled(chain, 0x80);
    GLCallRecorder recorder(*m_Api);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), 64, 64, kTexFormatRGBA32, 7, 0, 0,
                              kTextureColorSpaceLinear);
    EXPECT_TRUE(recorder.Contains(GLCall("glTexStorage2D", GL_TEXTURE_2D, 6, GL_RGBA8, 64, 64))) << recorder.Text();
    // Uploads must match the six allocated levels. Writing a seventh into storage of six would
    // raise a GL error, which the next check would catch.
    EXPECT_EQ(6u, recorder.CallsTo("glTexSubImage2D").size()) << recorder.Text();
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadGLESTest, ImmutableTexturesAreNotReallocated)
{
    const TextureID texture = NewTexture();
    const std::vector<uint8_t> data = Filled(16 * 16 * 4, 0x40);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), 16, 16, kTexFormatRGBA32, 1, 0, 0,
                              kTextureColorSpaceLinear);
    // Recording starts after the first upload, which allocates the storage. Storage made by
    // glTexStorage2D cannot be specified again, so the second upload of the same size and format
    // may only replace the contents.
    GLCallRecorder recorder(*m_Api);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), 16, 16, kTexFormatRGBA32, 1, 0, 0,
                              kTextureColorSpaceLinear);
    EXPECT_TRUE(recorder.CallsTo({"glTexStorage2D", "glTexImage2D"}).empty()) << recorder.Text();
    EXPECT_EQ(1u, recorder.CallsTo("glTexSubImage2D").size()) << recorder.Text();
    m_Device->DeleteTexture(texture);
}

// Filled again, a mipped texture writes only the levels its storage holds:
// the one-pixel level was never allocated.
TEST_F(TextureUploadGLESTest, AMippedTextureFilledAgainWritesOnlyItsAllocatedLevels)
{
    const TextureID texture = NewTexture();
    const size_t chain = CalculateTextureChainSize(kTexFormatRGB24, 128, 256, 1, 9);
    const std::vector<uint8_t> data = Filled(chain, 0x60);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), 128, 256, kTexFormatRGB24, 9, 0,
                              0, kTextureColorSpaceLinear);
    // Reading the error here ties any error found at the end to the second upload.
    ASSERT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    GLCallRecorder recorder(*m_Api);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), 128, 256, kTexFormatRGB24, 9, 0,
                              0, kTextureColorSpaceLinear);
    EXPECT_TRUE(recorder.CallsTo({"glTexStorage2D", "glTexImage2D"}).empty()) << recorder.Text();
    // Nine levels run from 128x256 to 1x1. Without the last, eight are written, the smallest being
    // 1x2.
    EXPECT_EQ(8u, recorder.CallsTo("glTexSubImage2D").size()) << recorder.Text();
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadGLESTest, CubeFacesStartAtTheirFaceSize)
{
    constexpr int kEdge = 4;
    constexpr size_t kImage = kEdge * kEdge * 4;
    // Each face is followed by padding: only the face size finds the next one.
    constexpr size_t kFaceSize = kImage + 32;
    // Padding bytes are 0xEE. If the faces were taken 64 bytes apart instead of 96, face 1 would
    // begin in padding and show red 238 instead of 40.
    std::vector<uint8_t> data(kFaceSize * kCubeFaceCount, 0xEE);
    for (int face = 0; face < kCubeFaceCount; ++face)
    {
        // Red rises and green falls by 40 a face, so each face has its own colour and the values
        // stay within a byte: face 5 has 200 and 55.
        const uint8_t rgba[4] = {static_cast<uint8_t>(40 * face), static_cast<uint8_t>(255 - 40 * face), 7, 255};
        for (size_t i = 0; i < kImage; i += 4)
            std::memcpy(&data[face * kFaceSize + i], rgba, 4);
    }
    const TextureID texture = NewTexture();
    m_Device->UploadTextureCube(texture, data.data(), kFaceSize, kEdge, kTexFormatRGBA32, 1, 0,
                                kTextureColorSpaceLinear);
    for (int face = 0; face < kCubeFaceCount; ++face)
    {
        // The six cube face targets have consecutive values in GL, starting at positive X, so
        // adding the face index selects the face.
        const std::vector<uint8_t> pixels =
            ReadTexture(GLNameOf(texture), kEdge, kEdge, static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face));
        EXPECT_EQ(40 * face, pixels[0]) << "face " << face;
        // Byte 64 - 3 = 61 is the green of the last pixel. With the red of the first pixel above,
        // both ends of the face are covered.
        EXPECT_EQ(255 - 40 * face, pixels[kImage - 3]) << "face " << face;
    }
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadGLESTest, UnsupportedCompressedTexturesReadBackAsTheirBlocksColours)
{
    // The decoder yields RGBA already: uploaded as it comes, the block reads
    // back in its own colours (a reversal of each pixel's bytes would not).
    struct Case
    {
        const char* block;
        // Text that must be logged exactly once, or null when the block has to be decoded without
        // any message.
        const char* warning;
    };
    const Case cases[] = {
        {"DXT5 interpolated alpha", "DXT texture format is not supported"},
        {"DXT3 alpha nibbles", "DXT texture format is not supported"},
        {"DXT1 four colours", "DXT texture format is not supported"},
        {"ETC1 differential halves", "ETC texture format is not supported"},
        {"ETC2 planar white", nullptr},
        {"EAC R11", nullptr},
    };
    for (const Case& c : cases)
    {
        const KnownBlock& block = Block(c.block);
        // Marking the format unsupported sends the upload through the CPU decoder even where the
        // driver could take the block itself.
        GetDeviceCaps().textureFormatSupported[block.format] = false;
        const TextureID texture = NewTexture();
        LogCapture log;
        GLCallRecorder recorder(*m_Api);
        m_Device->UploadTexture2D(texture, kTextureDimension2D, block.bytes, CalculateImageSize(4, 4, block.format), 4,
                                  4, static_cast<TextureFormat>(block.format), 1, 0, 0, kTextureColorSpaceLinear);
        // Nothing compressed may reach GL; the decoded pixels have to go up as an ordinary image.
        EXPECT_TRUE(recorder.CallsTo({"glCompressedTexImage2D", "glCompressedTexSubImage2D"}).empty()) << c.block;
        EXPECT_EQ(c.warning != nullptr ? 1u : 0u, log.Messages().size()) << c.block;
        if (c.warning != nullptr)
        {
            EXPECT_EQ(1u, log.Count(c.warning)) << c.block;
        }
        const std::vector<uint8_t> pixels = ReadTexture(GLNameOf(texture), 4, 4);
        for (const KnownBlock::Pixel& pixel : block.pixels)
        {
            // A negative index marks an entry that names no pixel, so blocks may list fewer pixels
            // than the table has room for.
            if (pixel.index < 0)
                continue;
            // Read back bottom row first: block row y is texture row y.
            const int x = pixel.index % 4;
            const int y = pixel.index / 4;
            // For pixel index 6, x is 2 and y is 1, so its channels start at byte (1 * 4 + 2) * 4
            // = 24.
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_EQ(pixel.rgba[ch], pixels[(y * 4 + x) * 4 + ch]) << c.block << " pixel " << pixel.index;
        }
        m_Device->DeleteTexture(texture);
    }
}

TEST_F(TextureUploadGLESTest, SupportedETC1GoesUpCompressed)
{
    const KnownBlock& block = Block("ETC1 red");
    const TextureID texture = NewTexture();
    LogCapture log;
    GLCallRecorder recorder(*m_Api);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, block.bytes, 8, 4, 4, kTexFormatETC_RGB4, 1, 0, 0,
                              kTextureColorSpaceLinear);
    EXPECT_EQ(1u, recorder.CallsTo("glCompressedTexSubImage2D").size()) << recorder.Text();
    // The expected storage format comes from the capabilities, because the device may hold ETC1
    // blocks under a different GL format. The empty log shows that no decompression was reported.
    EXPECT_TRUE(recorder.Contains(GLCall("glTexStorage2D", GL_TEXTURE_2D, 1, GetDeviceCaps().gles.etc1Format, 4, 4)))
        << recorder.Text();
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadGLESTest, SubstitutedFormatsAreConverted)
{
    struct Case
    {
        const char* what;
        TextureFormat format;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> expected;
    };
    // The first two cases reorder bytes. In the third, 0x21 0xF3 is the word 0xF321: alpha 15, red
    // 3, green 2, blue 1. Each four-bit value times 17 gives its byte, hence 51, 34, 17, 255.
    const Case cases[] = {
        {"BGRA32 without its extension", kTexFormatBGRA32, {30, 20, 10, 40}, {10, 20, 30, 40}},
        {"ARGB32", kTexFormatARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}},
        {"ARGB4444 as RGBA4444", kTexFormatARGB4444, {0x21, 0xF3}, {51, 34, 17, 255}},
    };
    GetDeviceCaps().textureFormatSupported[kTexFormatBGRA32] = false;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data;
        // Four copies fill the 2x2 texture, so comparing the first pixel read back is enough.
        for (int i = 0; i < 4; ++i)
            data.insert(data.end(), c.pixel.begin(), c.pixel.end());
        const TextureID texture = NewTexture();
        m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), 2, 2, c.format, 1, 0, 0,
                                  kTextureColorSpaceLinear);
        const std::vector<uint8_t> pixels = ReadTexture(GLNameOf(texture), 2, 2);
        EXPECT_EQ(c.expected, std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)) << c.what;
        m_Device->DeleteTexture(texture);
    }
}

TEST_F(TextureUploadGLESTest, ChainsLongerThanTheirDataAreRefusedWithAPlaceholder)
{
    struct Case
    {
        const char* what;
        int width;
        int height;
        TextureFormat format;
        int levels;
        // The length the upload is told, passed in place of the vector's own size.
        size_t dataSize;
    };
    // DXT5 takes 16 bytes a 4x4 block, and smaller levels still take a whole one: 256 + 64 + 16 +
    // 16 + 16 = 368 bytes.
    const size_t chain = CalculateTextureChainSize(kTexFormatDXT5, 16, 16, 1, 5);
    // The first two cases hold too few bytes for five levels. INT_MAX squared at 16 bytes a pixel
    // is about 2^66, beyond a 64-bit size, so an unchecked product could wrap to something small.
    // A zero width and a zero level count are refused with the same message.
    const Case cases[] = {
        {"one byte short", 16, 16, kTexFormatDXT5, 5, chain - 1},
        {"base level only", 16, 16, kTexFormatDXT5, 5, CalculateImageSize(16, 16, kTexFormatDXT5)},
        {"a size that overflows", INT_MAX, INT_MAX, kTexFormatRGBAFloat, 1, 64},
        {"zero width", 0, 16, kTexFormatRGBA32, 1, 64},
        {"no levels", 16, 16, kTexFormatRGBA32, 0, 2048},
    };
    const std::vector<uint8_t> data = Filled(chain + 64, 0);
    for (const Case& c : cases)
    {
        const TextureID texture = NewTexture();
        LogCapture log;
        GLCallRecorder recorder(*m_Api);
        m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), c.dataSize, c.width, c.height, c.format,
                                  c.levels, 0, 0, kTextureColorSpaceLinear);
        EXPECT_EQ(1u, log.Count("UploadTexture: the texture data is shorter")) << c.what;
        EXPECT_TRUE(recorder.CallsTo("glCompressedTexSubImage2D").empty()) << c.what;
        // A refused upload still leaves a usable texture: one pixel of the placeholder colour, so
        // a later draw has something to sample.
        const std::vector<uint8_t> pixels = ReadTexture(GLNameOf(texture), 1, 1);
        EXPECT_EQ(0, std::memcmp(pixels.data(), kUndecodedPlaceholderRGBA, 4)) << c.what;
        m_Device->DeleteTexture(texture);
    }
}

TEST_F(TextureUploadGLESTest, CubeFacesMustFitTheirFaceSize)
{
    // The buffer has room for six faces of 64 bytes, so the spacing passed to the upload is the
    // one thing that does not fit.
    const std::vector<uint8_t> data = Filled(64 * kCubeFaceCount, 0);
    const TextureID texture = NewTexture();
    LogCapture log;
    // A 4x4 RGBA32 face needs 64 bytes; 48 apart the faces would overlap.
    m_Device->UploadTextureCube(texture, data.data(), 48, 4, kTexFormatRGBA32, 1, 0, kTextureColorSpaceLinear);
    EXPECT_EQ(1u, log.Count("UploadTexture:"));
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadGLESTest, SubRectanglesLandInPlace)
{
    const TextureID texture = NewTexture();
    const std::vector<uint8_t> base = Filled(8 * 8 * 4, 0);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, base.data(), base.size(), 8, 8, kTexFormatRGBA32, 1, 0, 0,
                              kTextureColorSpaceLinear);
    // Two BGRA pixels with red 200. Read without the swap, the 200 would land in blue and the red
    // checks below would find 0.
    const uint8_t bgra[8] = {0, 0, 200, 255, 0, 0, 200, 255};
    // Switched off after the base upload, so that the sub-rectangle has to be converted to the
    // texture's RGBA order.
    GetDeviceCaps().textureFormatSupported[kTexFormatBGRA32] = false;
    m_Device->UploadTextureSubData2D(texture, bgra, sizeof(bgra), 0, 3, 5, 2, 1, kTexFormatBGRA32,
                                     kTextureColorSpaceLinear);
    const std::vector<uint8_t> pixels = ReadTexture(GLNameOf(texture), 8, 8);
    // The rectangle is 2x1 at (3, 5), so it covers x 3 and 4 of row 5. The pixel at x 5 checks
    // that nothing spilled past its right edge.
    EXPECT_EQ(200, pixels[(5 * 8 + 3) * 4]);
    EXPECT_EQ(200, pixels[(5 * 8 + 4) * 4]);
    EXPECT_EQ(0, pixels[(5 * 8 + 5) * 4]);

    LogCapture log;
    GLCallRecorder recorder(*m_Api);
    // Seven bytes for two pixels that need eight: the whole update is refused, with one message
    // and no partial write.
    m_Device->UploadTextureSubData2D(texture, bgra, sizeof(bgra) - 1, 0, 3, 5, 2, 1, kTexFormatBGRA32,
                                     kTextureColorSpaceLinear);
    EXPECT_EQ(1u, log.Count("UploadTextureSubData2D:"));
    EXPECT_TRUE(recorder.CallsTo("glTexSubImage2D").empty()) << recorder.Text();
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadGLESTest, SRGBRequestsPickTheirStorageOrWarnAndStayLinear)
{
    struct Case
    {
        const char* what;
        TextureFormat format;
        bool hasSRGB;
        GLenum storage;
        // Count of all messages logged during the upload, whatever their text, so an unexpected
        // one fails the case too.
        size_t warnings;
    };
    const Case cases[] = {
        {"RGB24 as SRGB8", kTexFormatRGB24, true, GL_SRGB8, 0},
        {"RGB24 without sRGB stays linear", kTexFormatRGB24, false, GL_RGB8, 1},
        {"PVRTC without its extension decompresses to sRGB RGBA8", kTexFormatPVRTC_RGB4, true, GL_SRGB8_ALPHA8, 1},
        {"RGBA32 as SRGB8_ALPHA8", kTexFormatRGBA32, true, GL_SRGB8_ALPHA8, 0},
    };
    for (const Case& c : cases)
    {
        // Set in every iteration because the value would otherwise carry over from the case
        // before.
        GetDeviceCaps().gles.hasSRGB = c.hasSRGB;
        const std::vector<uint8_t> data = Filled(CalculateImageSize(8, 8, c.format), 0x60);
        const TextureID texture = NewTexture();
        LogCapture log;
        GLCallRecorder recorder(*m_Api);
        m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), 8, 8, c.format, 1, 0, 0,
                                  kTextureColorSpaceSRGB);
        // The storage format shows which choice was made: an sRGB format when the capability is
        // on, and plain GL_RGB8 with a warning when it is off.
        EXPECT_TRUE(recorder.Contains(GLCall("glTexStorage2D", GL_TEXTURE_2D, 1, c.storage, 8, 8))) << c.what << "\n"
                                                                                                  << recorder.Text();
        // PVRTC logs its decompression warning.
        EXPECT_EQ(c.warnings, log.Messages().size()) << c.what;
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError()) << c.what;
        m_Device->DeleteTexture(texture);
    }
}
