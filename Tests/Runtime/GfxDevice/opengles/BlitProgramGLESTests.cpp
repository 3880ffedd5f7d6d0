// The blit program: built once, refused when it does not compile, and
// drawing a texture over the whole target.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Gives each test a level 3.0 device, set as the current one, and an empty blit program. The
// program is destroyed while the device and its context still exist, since its GL objects can be
// deleted only through them; the base class tears down last.
class BlitProgramTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(kGLESLevel30));
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        DestroyBlitProgram(m_Blit);
        SetGfxDevice(nullptr);
        m_Device = nullptr;
        GLESContextTest::TearDown();
    }
    BlitProgramGLES m_Blit;
};

// A compiler that never compiles: every shader stays uncompiled.
void GL_APIENTRY CompileNothing(GLuint) {}
}  // namespace

TEST_F(BlitProgramTest, CreatedOnceWithItsStates)
{
    GLCallRecorder recorder(m_Device->GetDispatch());
    ASSERT_TRUE(CreateBlitProgram(m_Blit));
    // The second call succeeds without building anything, which the single glCreateProgram shows.
    ASSERT_TRUE(CreateBlitProgram(m_Blit));
    EXPECT_EQ(1, recorder.CountOf("glCreateProgram"));
    EXPECT_EQ(2, recorder.CountOf("glDeleteShader")) << "the shaders go once linked";
    EXPECT_NE(-1, m_Blit.textureLocation);
    EXPECT_NE(nullptr, m_Blit.stencilState);
    EXPECT_NE(nullptr, m_Blit.rasterState);
}

TEST_F(BlitProgramTest, AProgramThatDoesNotCompileIsRefused)
{
    GLDispatchGLES& api = m_Device->GetDispatch();
    // The test swaps an entry in the device's own dispatch table, so the real function has to be
    // put back before the last call, which must compile for real.
    const auto realCompile = api.gl.glCompileShader;
    api.gl.glCompileShader = &CompileNothing;
    LogCapture capture;
    EXPECT_FALSE(CreateBlitProgram(m_Blit));
    api.gl.glCompileShader = realCompile;
    // A failed build leaves no program or vertex buffer behind, so the next call starts from
    // nothing and does not take the program for built.
    EXPECT_EQ(0u, m_Blit.program);
    EXPECT_EQ(0u, m_Blit.vertexBuffer);
    EXPECT_TRUE(capture.Contains("GLSL compilation failed, no infolog provided")) << capture.Text();
    // A later call with a working compiler builds it.
    EXPECT_TRUE(CreateBlitProgram(m_Blit));
}

TEST_F(BlitProgramTest, DrawsTheTextureOverTheTarget)
{
    ASSERT_TRUE(CreateBlitProgram(m_Blit));
    GLDispatchGLES& api = m_Device->GetDispatch();
    // Four distinct values, so swapped channels would show, and an alpha of 10 that cannot be
    // mistaken for the 255 the blit writes.
    const uint8_t texel[4] = {200, 100, 50, 10};
    GLuint texture = 0;
    api.gl.glGenTextures(1, &texture);
    api.BindTextureOnUnit(0, texture, kGLTextureTarget2D);
    api.gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const TextureID id = GfxDevice::CreateTextureID();
    m_Device->RegisterNativeTexture(id, texture);

    const float black[4] = {0, 0, 0, 0};
    m_Device->BeginFrame();
    // Clears to zero in all channels, so the colours read back can only come from the blit.
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    DrawBlit(m_Blit, *m_Device, id);
    m_Device->EndFrame();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 1, 1, pixel));
    EXPECT_EQ(200, pixel[0]);
    EXPECT_EQ(100, pixel[1]);
    EXPECT_EQ(50, pixel[2]);
    EXPECT_EQ(255, pixel[3]) << "the blit writes opaque alpha";
    // The draw leaves no index buffer bound, so later code does not inherit one.
    EXPECT_EQ(0u, api.GetBufferBinding(kGLBufferTargetElementArray));
    // The id is unregistered before the texture is deleted, so it never refers to a dead GL name.
    m_Device->UnregisterNativeTexture(id);
    api.DeleteTexture(texture);
}
