// Reading the current target back into engine images: every format that can
// be read into, placement inside a larger image, and destinations refused
// before anything is read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/TextureTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Clears a small off-screen colour target to a known colour, reads it back through the device, and
// checks both the bytes that arrive and the GL calls made on the way. SetUp leaves that target
// bound, and a read takes whatever target is current, so no test names its source. Recorders are
// created inside the tests, after the clear, so their counts cover the operation under test.
// Refused destinations must return false without reaching glReadPixels, and the last test copies
// the same target into a texture instead.
constexpr int kReadbackSize = 8;
constexpr int kReadbackFormatRGBA32 = 0;

// An 8x8 colour target cleared to opaque magenta with a quarter of green.
class TextureReadbackGLESTest : public TextureGLESTest
{
protected:
    void SetUp() override
    {
        TextureGLESTest::SetUp();
        m_Texture = GfxDevice::CreateTextureID();
        m_Color = m_Device->CreateRenderColorSurface(m_Texture, kReadbackSize, kReadbackSize, 1, 1, kTextureDimension2D,
                                                     kReadbackFormatRGBA32, 0);
        m_Device->SetRenderTargets(SingleColorTargetSetup(m_Color, nullptr));
        m_Device->SetViewport({0, 0, kReadbackSize, kReadbackSize});
        // Reads back as the bytes 255, 0, 255, 255. Green is the one zero channel, so its place
        // shows the byte order: second in RGBA32, third in ARGB32.
        const float color[4] = {1.0f, 0.0f, 1.0f, 1.0f};
        m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
    }
    void TearDown() override
    {
        // The default surfaces are bound first so that m_Color is no longer the current target
        // when it is destroyed. The texture goes after the surface that renders into it, and the
        // base TearDown comes last because these calls still need m_Device.
        m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
        m_Device->DestroyRenderSurface(m_Color);
        m_Device->DeleteTexture(m_Texture);
        TextureGLESTest::TearDown();
    }

    TextureID m_Texture = 0;
    RenderSurfaceBase* m_Color = nullptr;
};
}  // namespace

TEST_F(TextureReadbackGLESTest, EveryReadableFormatHoldsTheClearColour)
{
    const float one = 1.0f;
    const float zero = 0.0f;
    // The clear colour as four floats, copied with memcpy so that the expected bytes follow the
    // machine's own float layout.
    std::vector<uint8_t> floats(16);
    std::memcpy(&floats[0], &one, 4);
    std::memcpy(&floats[4], &zero, 4);
    std::memcpy(&floats[8], &one, 4);
    std::memcpy(&floats[12], &one, 4);
    struct Case
    {
        const char* what;
        int format;
        // Expected bytes of one pixel in memory order. The vector's size also serves as the
        // format's bytes per pixel.
        std::vector<uint8_t> pixel;
    };
    // RGB565 packs full red and blue as 31 << 11 | 31 = 0xF81F, stored low byte first. In the half
    // format 1.0 is 0x3C00, also low byte first.
    const Case cases[] = {
        {"RGBA32", kTexFormatRGBA32, {255, 0, 255, 255}},
        {"ARGB32", kTexFormatARGB32, {255, 255, 0, 255}},
        {"RGB24", kTexFormatRGB24, {255, 0, 255}},
        {"RGB565", kTexFormatRGB565, {0x1F, 0xF8}},
        {"Alpha8", kTexFormatAlpha8, {255}},
        {"RGBAHalf", kTexFormatRGBAHalf, {0x00, 0x3C, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x3C}},
        {"RGBAFloat", kTexFormatRGBAFloat, floats},
    };
    for (const Case& c : cases)
    {
        Image image(kReadbackSize, kReadbackSize, c.format);
        GLCallRecorder recorder(*m_Api);
        ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kReadbackSize, kReadbackSize, 0, 0)) << c.what;
        // Byte offset of the last of the 64 pixels, for example 63 * 3 = 189 for RGB24. It takes
        // rows as packed without padding. Checking both ends shows that the whole image was
        // filled.
        const size_t last = (kReadbackSize * kReadbackSize - 1) * c.pixel.size();
        EXPECT_EQ(c.pixel, std::vector<uint8_t>(image.GetImageData(), image.GetImageData() + c.pixel.size()))
            << c.what;
        EXPECT_EQ(c.pixel, std::vector<uint8_t>(image.GetImageData() + last, image.GetImageData() + last +
                                                                                 c.pixel.size()))
            << c.what;
        // One call must fetch the whole rectangle, whatever conversion follows; reading row by row
        // would fail here.
        EXPECT_EQ(1u, recorder.CallsTo("glReadPixels").size()) << c.what;
    }
}

TEST_F(TextureReadbackGLESTest, RGB565ReadsThroughAnRGBA32Buffer)
{
    Image image(kReadbackSize, kReadbackSize, kTexFormatRGB565);
    GLCallRecorder recorder(*m_Api);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kReadbackSize, kReadbackSize, 0, 0));
    const std::vector<std::string> reads = recorder.CallsTo("glReadPixels");
    ASSERT_EQ(1u, reads.size());
    const std::string prefix = "glReadPixels(0, 0, 8, 8, " + std::to_string(GL_RGBA) + ", " +
                               std::to_string(GL_UNSIGNED_BYTE) + ", ";
    // The last argument is a pointer that changes from run to run, so just the text before it is
    // compared. rfind with position 0 can match at the very start alone.
    EXPECT_EQ(0u, reads[0].rfind(prefix, 0)) << reads[0];
}

TEST_F(TextureReadbackGLESTest, TheRectangleLandsAtTheDestinationOffset)
{
    Image image(kReadbackSize * 2, kReadbackSize * 2, kTexFormatRGBA32);
    // Takes 4x3 pixels from (2, 2) to (5, 7), which fills x 5 to 8 and y 7 to 9. The checks below
    // take two opposite corners inside and three neighbours just outside; those three count on a
    // fresh image holding zeros.
    ASSERT_TRUE(m_Device->ReadbackImage(image, 2, 2, 4, 3, 5, 7));
    const auto red = [&](int x, int y) { return image.GetRowPtr(y)[x * 4]; };
    EXPECT_EQ(255, red(5, 7));
    EXPECT_EQ(255, red(8, 9));
    EXPECT_EQ(0, red(9, 9));
    EXPECT_EQ(0, red(5, 10));
    EXPECT_EQ(0, red(4, 7));
}

TEST_F(TextureReadbackGLESTest, DestinationsThatCannotHoldTheRectangleAreRefused)
{
    uint8_t bytes[kReadbackSize * kReadbackSize * 4] = {};
    struct Case
    {
        const char* what;
        ImageReference image;
        int width;
        int height;
        int destX;
        int destY;
        // Whether a "ReadPixels:" message is expected. The two format cases are refused without
        // one, the size, offset and pointer cases with exactly one.
        bool logged;
    };
    // Each case breaks one condition: 7 columns for a width of 8, rows of 31 bytes where 32 are
    // needed, or 5 + 4 = 9 columns in an image of 8.
    const Case cases[] = {
        {"compressed image",
         {kReadbackSize, kReadbackSize, 0, kTexFormatDXT1, bytes},
         kReadbackSize,
         kReadbackSize,
         0,
         0,
         false},
        {"BGRA32 image",
         {kReadbackSize, kReadbackSize, kReadbackSize * 4, kTexFormatBGRA32, bytes},
         kReadbackSize,
         kReadbackSize,
         0,
         0,
         false},
        {"too narrow",
         {kReadbackSize - 1, kReadbackSize, kReadbackSize * 4, kTexFormatRGBA32, bytes},
         kReadbackSize,
         kReadbackSize,
         0,
         0,
         true},
        {"rows too short",
         {kReadbackSize, kReadbackSize, kReadbackSize * 4 - 1, kTexFormatRGBA32, bytes},
         kReadbackSize,
         kReadbackSize,
         0,
         0,
         true},
        {"offset past the edge",
         {kReadbackSize, kReadbackSize, kReadbackSize * 4, kTexFormatRGBA32, bytes},
         4,
         4,
         5,
         0,
         true},
        {"negative offset",
         {kReadbackSize, kReadbackSize, kReadbackSize * 4, kTexFormatRGBA32, bytes},
         4,
         4,
         0,
         -1,
         true},
        {"no pixels", {kReadbackSize, kReadbackSize, kReadbackSize * 4, kTexFormatRGBA32, nullptr}, 4, 4, 0, 0, true},
        {"empty rectangle",
         {kReadbackSize, kReadbackSize, kReadbackSize * 4, kTexFormatRGBA32, bytes},
         0,
         4,
         0,
         0,
         true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        GLCallRecorder recorder(*m_Api);
        // The table is const, so the call gets a copy it may take as a mutable image.
        ImageReference image = c.image;
        EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, c.width, c.height, c.destX, c.destY)) << c.what;
        EXPECT_TRUE(recorder.CallsTo("glReadPixels").empty()) << c.what;
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count("ReadPixels:")) << c.what;
    }
}

TEST_F(TextureReadbackGLESTest, GrabsCopyTheTargetIntoATexture)
{
    const TextureID grabbed = GfxDevice::CreateTextureID();
    RenderSurfaceBase* destination = m_Device->CreateRenderColorSurface(grabbed, kReadbackSize, kReadbackSize, 1, 1,
                                                                        kTextureDimension2D, kReadbackFormatRGBA32, 0);
    GLCallRecorder recorder(*m_Api);
    m_Device->GrabIntoRenderTexture(destination, nullptr, 0, 0, kReadbackSize, kReadbackSize);
    // The copy must cover level 0 from corner to corner in one call. The pixels are then read
    // through a framebuffer attached to the grabbed texture, so they show what the copy left
    // there, not the source target.
    EXPECT_TRUE(
        recorder.Contains(GLCall("glCopyTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 0, 0, kReadbackSize, kReadbackSize)))
        << recorder.Text();
    const std::vector<uint8_t> pixels = ReadTexture(GLNameOf(grabbed), kReadbackSize, kReadbackSize);
    EXPECT_EQ(255, pixels[0]);
    EXPECT_EQ(0, pixels[1]);
    EXPECT_EQ(255, pixels[2]);
    m_Device->DestroyRenderSurface(destination);
    m_Device->DeleteTexture(grabbed);
}
