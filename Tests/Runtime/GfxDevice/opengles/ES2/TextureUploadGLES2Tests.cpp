// Texture uploads on a driver held to strict ES 2.0: no immutable storage,
// so every level goes up with glTexImage2D in its unsized form, none dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"

namespace
{
// Uploads full mip chains to a level 1 device and reads the recorded GL calls to check how the
// levels were sent. SetUp forces ES 2.0 before the context exists and creates the device, which
// the test then uses with a fresh texture and recorder for each format.
class TextureUploadGLES2Test : public GLESContextTest
{
protected:
    void SetUp() override
    {
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
    }
    int ContextAPI() const override { return kRenderingAPIOpenGLES2; }
};
}  // namespace

TEST_F(TextureUploadGLES2Test, EveryLevelGoesUpUnsized)
{
    struct Case
    {
        TextureFormat format;
        int bytesPerPixel;
        GLint internalFormat;
        GLenum pixelFormat;
    };
    // ES 2.0 wants the internal format to equal the pixel format, so both columns hold the same
    // unsized enum.
    const Case cases[] = {{kTexFormatRGBA32, 4, GL_RGBA, GL_RGBA}, {kTexFormatAlpha8, 1, GL_ALPHA, GL_ALPHA}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> chain;
        // Edges 8, 4, 2 and 1 give 85 pixels: 340 bytes for RGBA32 and 85 for Alpha8, with the
        // levels packed one after another.
        for (int edge = 8; edge >= 1; edge /= 2)
            chain.resize(chain.size() + static_cast<size_t>(edge * edge * c.bytesPerPixel), 0x7F);
        const TextureID texture = GfxDevice::CreateTextureID();
        GLCallRecorder recorder(m_Device->GetDispatch());
        m_Device->UploadTexture2D(texture, kTextureDimension2D, chain.data(), chain.size(), 8, 8, c.format, 4, 0, 0,
                                  kTextureColorSpaceLinear);
        EXPECT_TRUE(recorder.CallsTo("glTexStorage2D").empty()) << recorder.Text();
        const std::vector<std::string> images = recorder.CallsTo("glTexImage2D");
        ASSERT_EQ(4u, images.size()) << recorder.Text();
        const std::string last = "glTexImage2D(" + std::to_string(GL_TEXTURE_2D) + ", 3, " +
                                 std::to_string(c.internalFormat) + ", 1, 1, 0, " + std::to_string(c.pixelFormat) +
                                 ", " + std::to_string(GL_UNSIGNED_BYTE) + ", ";
        // A starts-with match: the data pointer, the last argument, is left out because its value
        // is not known here.
        EXPECT_EQ(0u, images[3].rfind(last, 0)) << images[3];
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Device->GetDispatch().gl.glGetError());
        m_Device->DeleteTexture(texture);
    }
}
