// The OpenGL ES display surfaces on a driver held to strict ES 2.0: the
// capabilities decided by whole extension names, depth without packed
// depth-stencil, the ES 2 multisample calls against a recording dispatch,
// a window's frame drawn over the window without a blit, a Metal start
// after this one leaving its multisample answer alone, and the capabilities
// read while a render thread holds the context.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Classes/Shell/Display/DisplayManager.h"
#include "Runtime/Graphics/DeviceSetup/GfxDeviceSetup.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"

namespace
{
const float kTeal[4] = {0.2f, 0.4f, 0.6f, 1.0f};

class DisplaySurfaceGLES2 : public DisplayGLESTest
{
protected:
    int API() const override { return kRenderingAPIOpenGLES2; }
    void SetUp() override
    {
        // Read when the display is initialised, so before any context exists.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        DisplayGLESTest::SetUp();
    }
};

// The engine's device as the player makes it with "-gfx-threading threaded":
// a device client whose worker thread holds the context.
class DisplaySurfaceGLES2Threaded : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES2));
        SetSelectedRenderingAPI(kRenderingAPIOpenGLES2);
        const char* arguments[] = {"pellmora", "-gfx-threading", "threaded"};
        SetupCommandLine(3, const_cast<char**>(arguments));
        ASSERT_TRUE(CreateGraphicsDevice());
        ASSERT_TRUE(GetGfxDevice().IsRecordingClient());
    }
    void TearDown() override
    {
        ResetSurfaceCapabilities();
        CreateNullGfxDevice();
        DestroyTextureIdMap();
        SetSelectedRenderingAPI(kRenderingAPINone);
        SetupCommandLine(0, nullptr);
        DestroyMasterGLESContext();
    }
};

int g_Resolves = 0;
void GL_APIENTRY FakeResolve() { ++g_Resolves; }
void GL_APIENTRY FakeMultisampleStorage(GLenum, GLsizei, GLenum, GLsizei, GLsizei) {}
}  // namespace

TEST_F(DisplaySurfaceGLES2, CapabilitiesFollowWholeExtensionNames)
{
    // Mesa's ES 2 lists discard and packed depth-stencil, but no ES 2 multisample extension.
    const SurfaceCapabilitiesGLES& capabilities = GetSurfaceCapabilitiesGLES();
    EXPECT_TRUE(capabilities.discard);
    EXPECT_TRUE(capabilities.packedDepthStencil);
    EXPECT_FALSE(capabilities.multisample) << "GL_MAX_SAMPLES does not count on ES 2";

    const char* arguments[] = {"pellmora", "-no-extensions"};
    SetupCommandLine(2, const_cast<char**>(arguments));
    InitRenderingGLES();
    EXPECT_FALSE(GetSurfaceCapabilitiesGLES().discard);
    EXPECT_FALSE(GetSurfaceCapabilitiesGLES().packedDepthStencil);
}

TEST_F(DisplaySurfaceGLES2, WithoutPackedDepthStencilA24BitDepthBufferIsAttachedToDepthOnly)
{
    SetSurfaceCapabilitiesGLES(SurfaceCapabilitiesGLES{true, false, false});
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 8, 6, 0);
    Create(record);
    ASSERT_NE(0u, record.depthRenderbuffer);
    EXPECT_EQ(kGLDepthComponent24, record.depthFormat);
    EXPECT_EQ(static_cast<int>(record.depthRenderbuffer), Attachment(record.systemFramebuffer, GL_DEPTH_ATTACHMENT));
    EXPECT_EQ(0, Attachment(record.systemFramebuffer, GL_STENCIL_ATTACHMENT));
    Dispatch().BindFramebuffer(kGLDrawFramebuffer, record.systemFramebuffer);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), Dispatch().gl.glCheckFramebufferStatus(GL_FRAMEBUFFER));
    EngineDrawsClear(record, kTeal);
    PreparePresentGLES(&record);
    ExpectPixelNear(Pixel{51, 102, 153, 255}, ReadPixel(record.systemFramebuffer, 1, 1), 0, "the frame");
    Destroy(record);
}

TEST_F(DisplaySurfaceGLES2, TheESTwoMultisampleBranchUsesTheExtensionCalls)
{
    // A driver with "GL_APPLE_framebuffer_multisample": its two calls are stood in for.
    SetSurfaceCapabilitiesGLES(SurfaceCapabilitiesGLES{true, true, true});
    GLDispatchGLES& dispatch = Dispatch();
    const auto realStorage = dispatch.gl.glRenderbufferStorageMultisample;
    dispatch.gl.glRenderbufferStorageMultisample = &FakeMultisampleStorage;
    dispatch.gl.glResolveMultisampleFramebufferAPPLE = &FakeResolve;
    g_Resolves = 0;
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 4, 3, 4);
    {
        GLCallRecorder recorder(dispatch);
        CreateSystemSurfaceGLES(&record);
        CreateTargetSurfaceGLES(&record);
        CreateDepthBufferGLES(&record);
        EXPECT_EQ((std::vector<std::string>{
                      GLCall("glRenderbufferStorageMultisample", GL_RENDERBUFFER, 4, kGLColorFormatRGBA8, 4, 3),
                      GLCall("glRenderbufferStorageMultisample", GL_RENDERBUFFER, 4, kGLDepth24Stencil8, 4, 3)}),
                  recorder.CallsTo("glRenderbufferStorageMultisample"));
        CreateEngineBuffersGLES(&record);
        recorder.Clear();
        PreparePresentGLES(&record);
        EXPECT_EQ(1, recorder.CountOf("glResolveMultisampleFramebufferAPPLE")) << recorder.Text();
        EXPECT_EQ(0, recorder.CountOf("glBlitFramebuffer")) << "ES 2 has no resolving blit";
        const std::vector<std::string> order =
            recorder.CallsTo({"glInvalidateFramebuffer", "glResolveMultisampleFramebufferAPPLE"});
        ASSERT_GE(order.size(), 2u) << recorder.Text();
        const std::string discardDepthStencil = "glInvalidateFramebuffer(" + std::to_string(GL_READ_FRAMEBUFFER) + ", 2, ";
        EXPECT_EQ(0u, order[0].rfind(discardDepthStencil, 0))
            << "depth and stencil of the multisample buffer are discarded before the resolve: " << order[0];
        EXPECT_EQ("glResolveMultisampleFramebufferAPPLE()", order[1]);
    }
    EXPECT_EQ(1, g_Resolves);
    dispatch.gl.glRenderbufferStorageMultisample = realStorage;
    dispatch.gl.glResolveMultisampleFramebufferAPPLE = nullptr;
    Destroy(record);
}

// ES 2 has no framebuffer blit: a window's frame is copied into its layer's
// texture, which is drawn over the window's framebuffer; the engine's
// framebuffer is bound again after, and the texture goes with the surface.
TEST_F(DisplaySurfaceGLES2, AWindowsLayerShowsTheFrameByDrawingACopyOfItOverTheWindow)
{
    constexpr uint32_t kWindowFramebuffer = 0;
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 8, 6, 0);
    m_Layer.kind = DisplayLayerKind::kWindow;
    Create(record);
    EngineDrawsClear(record, kTeal);
    {
        GLCallRecorder recorder(Dispatch());
        PresentGLES(&record);
        EXPECT_EQ(0, recorder.CountOf("glBlitFramebuffer"));
        const std::vector<std::string> order =
            recorder.CallsTo({"glCopyTexSubImage2D", "glBindFramebuffer", "glDrawElements"});
        const std::vector<std::string> expected = {
            GLCall("glCopyTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 0, 0, 8, 6),
            GLCall("glBindFramebuffer", GL_FRAMEBUFFER, kWindowFramebuffer),
            GLCall("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0),
            GLCall("glBindFramebuffer", GL_FRAMEBUFFER, record.systemFramebuffer)};
        EXPECT_EQ(expected, order) << recorder.Text();
    }
    // A surfaceless context has no window framebuffer to draw into.
    Dispatch().gl.glGetError();
    ASSERT_NE(0u, m_Layer.presentTexture);
    uint32_t framebuffer = 0;
    Dispatch().gl.glGenFramebuffers(1, &framebuffer);
    Dispatch().BindFramebuffer(kGLDrawFramebuffer, framebuffer);
    Dispatch().gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Layer.presentTexture,
                                         0);
    ExpectPixelNear(Pixel{51, 102, 153, 255}, ReadPixel(framebuffer, 7, 5), 0, "the copy of the frame");
    Dispatch().DeleteFramebuffer(framebuffer);
    Destroy(record);
    EXPECT_EQ(0u, m_Layer.presentTexture);
}

TEST_F(DisplaySurfaceGLES2, AMetalStartAfterThisOneLeavesOpenGLESWithoutMultisampling)
{
    ASSERT_FALSE(GetSurfaceCapabilitiesGLES().multisample);
    InitRenderingMTL();
    EXPECT_TRUE(IsMultisampleSupported(kRenderingAPIMetal));
    EXPECT_FALSE(IsMultisampleSupported(kRenderingAPIOpenGLES2));

    // A display asked for 4 samples stores 0, and asking again re-creates nothing.
    const int screen = ConnectHostScreen(8, 6, 1);
    DisplayConnection* display = DisplayManager::Instance().display(screen);
    ASSERT_NE(nullptr, display);
    display->createView(true);
    RenderingSurfaceParams params;
    params.sampleCount = 4;
    display->recreateSurface(params);
    MoxelDisplaySurfaceGLES* surface = display->surfaceGLES();
    EXPECT_EQ(0, surface->sampleCount);
    EXPECT_EQ(0u, surface->msaaFramebuffer);
    const uint32_t target = surface->targetFramebuffer;
    const RenderSurfaceBase* color = surface->engineColorSurface;
    GLCallRecorder recorder(Dispatch());
    display->recreateSurface(params);
    EXPECT_EQ(0, recorder.CountOf("glGenFramebuffers")) << "the sample count alone re-creates nothing";
    EXPECT_EQ(target, surface->targetFramebuffer);
    EXPECT_EQ(color, surface->engineColorSurface);
}

// The worker thread holds the context between frames: the shell's queries
// take it for their scope, so the display's depth buffer keeps its stencil
// (without it a UI mask clipped nothing) and the worker gets it back after.
TEST_F(DisplaySurfaceGLES2Threaded, CapabilitiesAreReadWhileTheRenderThreadHoldsTheContext)
{
    ResetSurfaceCapabilities();
    InitRenderingGLES();
    const SurfaceCapabilitiesGLES& capabilities = GetSurfaceCapabilitiesGLES();
    EXPECT_TRUE(capabilities.discard);
    EXPECT_TRUE(capabilities.packedDepthStencil);
    EXPECT_FALSE(capabilities.multisample);
    EXPECT_EQ(nullptr, GetCurrentNativeContext()) << "the context went back to the render thread";
    const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, color, 1.0f, 0);
    GetGfxDevice().FinishRendering();
    EXPECT_TRUE(GetGfxDevice().IsValidState());
}
