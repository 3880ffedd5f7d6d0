// The OpenGL ES device on a driver held to strict ES 2.0: level 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Creates a level 1 device on a context limited to ES 2.0 and checks what it reports and how its
// dispatch makes do without ES 3.0 calls. SetUp forces the version and ContextAPI asks for an ES 2
// context; the tests create the device themselves, so a test can first set the command line or
// start a log capture. Capability tests read the global DeviceCaps filled by that creation, and
// the dispatch tests record GL calls to see which were issued.
class GLES2ContextTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        // Read when the display is initialised, so before any context exists.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        GLESContextTest::SetUp();
    }
    int ContextAPI() const override { return kRenderingAPIOpenGLES2; }
};

// These numbers index DeviceCaps::textureFormatSupported, so they must keep to the texture format
// numbering used there.
constexpr int kDXT1 = 10;
constexpr int kRGBAHalf = 17;
constexpr int kRGBAFloat = 20;
constexpr int kETC1 = 34;
constexpr int kETC2First = 45;
}  // namespace

TEST_F(GLES2ContextTest, LevelOneDeviceReportsES2)
{
    // The capture starts before the device is made, because the lines looked for are logged during
    // creation.
    LogCapture log;
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
    EXPECT_NE(std::string::npos, log.Text().find("OPENGL LOG: Creating OpenGL ES 2.0 graphics device"));
    EXPECT_NE(std::string::npos, log.Text().find("GLES:     2"));
    const GLDispatchGLES& api = m_Device->GetDispatch();
    EXPECT_EQ(20, api.GetVersion());
    EXPECT_EQ(kGfxRendererOpenGLES2, m_Device->GetRenderer());
    // The driver's string, unchanged: no leading blank.
    EXPECT_EQ(api.GetString(3), api.GetExtensionString());
    // glGetStringi came with ES 3.0, so here the extensions are one blank-separated string from
    // glGetString.
    EXPECT_EQ(nullptr, api.gl.glGetStringi);

    const DeviceCaps& caps = GetDeviceCaps();
    EXPECT_TRUE(caps.isES2);
    EXPECT_EQ(30, caps.shaderCapsLevel);
    EXPECT_EQ(100, caps.gles.glslVersion);
    EXPECT_EQ("gles ", std::string(caps.gles.programTags[0]));
    // ES 2.0 has half-float vertices only through an OES extension, whose enum value differs from
    // the core GL_HALF_FLOAT of ES 3.0.
    EXPECT_EQ(GL_HALF_FLOAT_OES, m_Device->GetDispatch().GetLevelTables().vertexComponentTypes[1]);
    EXPECT_EQ(GL_ETC1_RGB8_OES, static_cast<GLenum>(caps.gles.etc1Format));
    EXPECT_TRUE(caps.textureFormatSupported[kETC1]);
    EXPECT_FALSE(caps.textureFormatSupported[kETC2First]);
    EXPECT_TRUE(caps.textureFormatSupported[kDXT1]);
    EXPECT_TRUE(caps.gles.hasProgramBinaryCache);
    EXPECT_FALSE(caps.hasComputeShaders);
    EXPECT_FALSE(caps.hasTransformFeedback);
    // Mesa offers no "GL_EXT_shadow_samplers": shadow maps are depth
    // textures compared in the shader.
    EXPECT_FALSE(caps.hasNativeShadowMaps);
    EXPECT_TRUE(caps.renderTextureFormatSupported[1]);
    EXPECT_GT(caps.videoMemoryMB, 0.0f);
}

TEST_F(GLES2ContextTest, NoExtensionsLeavesES2WithoutOptionalFormats)
{
    const char* argv[] = {"pellmora", "-no-extensions"};
    // Has to come before CreateDevice, which settles the extensions and the capabilities read
    // below.
    SetupCommandLine(2, argv);
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
    const DeviceCaps& caps = GetDeviceCaps();
    EXPECT_FALSE(caps.gles.hasProgramBinaryCache);
    EXPECT_FALSE(caps.textureFormatSupported[kDXT1]);
    EXPECT_FALSE(caps.textureFormatSupported[kETC1]);
    EXPECT_FALSE(caps.textureFormatSupported[kRGBAHalf]);
    EXPECT_FALSE(caps.textureFormatSupported[kRGBAFloat]);
    EXPECT_FALSE(caps.has3DTextures);
    EXPECT_FALSE(caps.hasDepthTextures);
    EXPECT_FALSE(caps.hasMRTMixedBitDepth);
    // Extension entry points stay unloaded on level 1.
    EXPECT_EQ(nullptr, m_Device->GetDispatch().gl.glBindVertexArray);
}

TEST_F(GLES2ContextTest, CubeStorageWithoutTextureStorageIsMadeFaceByFace)
{
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
    GLDispatchGLES& api = m_Device->GetDispatch();
    constexpr int kRGBA32 = 4;
    constexpr int kLevels = 2;
    GLCallRecorder recorder(api);
    uint32_t texture = api.CreateTextureWithStorage(kGLTextureTargetCube, kLevels, kRGBA32, 0, 1, 8, 8, 1, false);
    // Six faces of two levels, 8 x 8 and 4 x 4, make 12 glTexImage2D calls; none may go to the 3D
    // path.
    EXPECT_EQ(6 * kLevels, recorder.CountOf("glTexImage2D")) << recorder.Text();
    EXPECT_EQ(0, recorder.CountOf("glTexImage3D"));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), api.gl.glGetError());
    api.DeleteTexture(texture);
}

TEST_F(GLES2ContextTest, WithoutSeparateBindingsAReadFramebufferIsTheDrawOneToo)
{
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
    GLDispatchGLES& api = m_Device->GetDispatch();
    ASSERT_FALSE(GetDeviceCaps().gles.hasResolveBlit);
    GLuint framebuffer = 0;
    api.gl.glGenFramebuffers(1, &framebuffer);
    GLCallRecorder recorder(api);
    api.BindFramebuffer(kGLReadFramebuffer, framebuffer);
    // ES 2.0 has the one GL_FRAMEBUFFER target, so binding for reading also replaces the draw
    // framebuffer, and the tracked draw binding must say so too.
    EXPECT_EQ(framebuffer, api.GetFramebufferBinding(kGLDrawFramebuffer));
    EXPECT_EQ((std::vector<std::string>{GLCall("glBindFramebuffer", static_cast<GLenum>(GL_FRAMEBUFFER), framebuffer)}),
              recorder.CallsTo("glBindFramebuffer"));
    uint32_t name = framebuffer;
    api.DeleteFramebuffer(name);
}

TEST_F(GLES2ContextTest, ScreenClearsAndReadsBackOnLevelOne)
{
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
    const float green[4] = {0, 1, 0, 1};
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, green, 1.0f, 0);
    m_Device->EndFrame();
    uint8_t pixel[4] = {};
    // Read after EndFrame; a 1 x 1 area needs four bytes, which is the size of pixel.
    ASSERT_TRUE(m_Device->CaptureScreenshot(3, 3, 1, 1, pixel));
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
}

TEST_F(GLES2ContextTest, NoPoseBuffersWithoutTransformFeedback)
{
    ASSERT_NE(nullptr, CreateDevice(kGLESLevel20));
    // Pose buffers rest on transform feedback, which this level lacks, so creation answers null
    // and callers must be ready for it.
    EXPECT_EQ(nullptr, m_Device->CreateGPUSkinPoseBuffer());
    // Deleting nothing is allowed.
    m_Device->DeleteGPUSkinPoseBuffer(nullptr);
}
