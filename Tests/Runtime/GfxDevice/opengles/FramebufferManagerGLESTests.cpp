// Framebuffers of the GLES device on Mesa: one object per distinct set of
// surfaces, lazy binding with its viewport, load and store actions, mipmaps
// after rendering, destroying surfaces, labels, the completeness check and
// the context table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/ContextTableGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Level 0 of the test textures is 16 by 16 and level 1 is 8 by 8.
constexpr int kFramebufferSize = 16;
constexpr int kLabelKindTexture = 8;
constexpr int kLabelKindRenderbuffer = 9;
constexpr int kLabelKindFramebuffer = 10;
// Only the blue and alpha channels are full, so a read-back RGBA pixel shows the clear as 255 in
// its third byte.
const float kBlue[4] = {0, 0, 1, 1};

// Surfaces are put together by hand and given to the device's framebuffer manager. Setting targets
// only records them; a clear stands in for a draw and makes the manager bind the framebuffer.
// Tests therefore place a GLCallRecorder between the two steps to tell which of them reaches GL.
class FramebufferManagerGLESTest : public GLESDeviceTest<kGLESLevel30>
{
protected:
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        m_Framebuffers = m_Device->GetCurrentFramebufferManager();
    }
    void TearDown() override
    {
        // Surfaces go while the device still exists. The manager is called directly because
        // Destroy() erases from the vector this loop walks.
        for (RenderSurfaceBase* surface : m_Surfaces)
            m_Framebuffers->DestroySurface(surface, true);
        GLESDeviceTest::TearDown();
    }

    // A colour surface rendering into a 2D texture with two mip levels.
    RenderSurfaceBase* MakeTextureSurface(uint32_t flags = 0)
    {
        const GLEntryPoints& gl = m_Api->gl;
        const uint32_t texture = m_Api->CreateTexture(kGLTextureTarget2D);
        m_Api->BindTextureOnUnit(0, texture, kGLTextureTarget2D);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kFramebufferSize, kFramebufferSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        nullptr);
        gl.glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kFramebufferSize / 2, kFramebufferSize / 2, 0, GL_RGBA,
                        GL_UNSIGNED_BYTE, nullptr);
        // Only two levels are given storage, while a full chain for 16 texels would have five (16,
        // 8, 4, 2, 1). Capping the level at 1 makes the texture complete with what it has.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        m_Api->BindTextureOnUnit(0, 0, kGLTextureTarget2D);
        RenderSurfaceBase* surface = MakeSurface(true);
        surface->textureID = GfxDevice::CreateTextureID();
        surface->glFormat = GL_RGBA8;
        surface->flags = flags;
        // The surface holds only an engine texture ID; this registration ties the ID to the GL
        // name, which is how the texture is found for attaching, mipmaps and deletion.
        m_Device->RegisterNativeTexture(surface->textureID, texture);
        return surface;
    }
    // The format is used as given and not checked against the colour flag, which lets a test make
    // a colour surface with a depth format on purpose.
    RenderSurfaceBase* MakeRenderbufferSurface(bool color, uint32_t format)
    {
        RenderSurfaceBase* surface = MakeSurface(color);
        surface->renderbuffer = m_Api->CreateRenderbuffer(1, format, kFramebufferSize, kFramebufferSize);
        surface->glFormat = format;
        return surface;
    }
    RenderSurfaceBase* MakeSurface(bool color)
    {
        auto* surface = LabelNewObject<RenderSurfaceBase>(kMemGfxDeviceId);
        surface->width = kFramebufferSize;
        surface->height = kFramebufferSize;
        surface->isColor = color ? 1 : 0;
        // Each surface made here is listed for TearDown, so a test that ends early on a failed
        // assertion still releases it.
        m_Surfaces.push_back(surface);
        return surface;
    }
    void Destroy(RenderSurfaceBase* surface)
    {
        // The surface leaves the list first, or TearDown would destroy it a second time.
        std::erase(m_Surfaces, surface);
        m_Framebuffers->DestroySurface(surface, true);
    }
    // Always one colour target. The depth surface may be null, and the mip level is part of the
    // setup, so two levels of one texture are two different setups.
    static RenderTargetSetup Setup(RenderSurfaceBase* color, RenderSurfaceBase* depth = nullptr, int mip = 0)
    {
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = color;
        setup.depth = depth;
        setup.mipLevel = mip;
        return setup;
    }
    std::string FramebufferLabel(uint32_t framebuffer)
    {
        // The zeroed buffer makes an object without a label read as an empty string, which the
        // label test relies on.
        char text[128] = {};
        m_Api->GetObjectLabel(kLabelKindFramebuffer, framebuffer, sizeof(text), text);
        return text;
    }

    FramebufferManagerGLES* m_Framebuffers = nullptr;
    std::vector<RenderSurfaceBase*> m_Surfaces;
};
}  // namespace

TEST_F(FramebufferManagerGLESTest, EachDistinctSetupGetsOneFramebuffer)
{
    RenderSurfaceBase* color = MakeTextureSurface();
    const size_t before = m_Framebuffers->GetFramebufferCount();
    const uint32_t level0 = m_Framebuffers->GetFramebuffer(Setup(color, nullptr, 0));
    const uint32_t level1 = m_Framebuffers->GetFramebuffer(Setup(color, nullptr, 1));
    EXPECT_NE(level0, level1);
    EXPECT_EQ(level0, m_Framebuffers->GetFramebuffer(Setup(color, nullptr, 0)));
    // Three requests add two framebuffers, one for each mip level; the repeated request for level
    // 0 is answered with the existing one.
    EXPECT_EQ(before + 2, m_Framebuffers->GetFramebufferCount());
}

TEST_F(FramebufferManagerGLESTest, TargetsAreBoundAtTheFirstDrawWithTheLastViewport)
{
    RenderSurfaceBase* color = MakeTextureSurface();
    const RenderTargetSetup setup = Setup(color);
    // Made (and checked) before: making binds it for a moment.
    m_Framebuffers->GetFramebuffer(setup);
    GLCallRecorder recorder(*m_Api);
    const uint32_t framebuffer = m_Framebuffers->SetRenderTargets(setup);
    // Setting the same targets again, and then two viewports, must still reach GL with nothing:
    // the state is only recorded until the clear, and then only the last viewport, 2, 2, 4, 4, is
    // sent.
    m_Framebuffers->SetRenderTargets(setup);
    m_Device->SetViewport({0, 0, 8, 8});
    m_Device->SetViewport({2, 2, 4, 4});
    EXPECT_EQ(0, recorder.CountOf("glViewport"));
    EXPECT_EQ(0, recorder.CountOf("glBindFramebuffer"));
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    EXPECT_EQ(std::vector<std::string>{GLCall("glViewport", 2, 2, 4, 4)}, recorder.CallsTo("glViewport"));
    EXPECT_EQ(framebuffer, m_Api->GetFramebufferBinding(kGLDrawFramebuffer));
}

// A back buffer whose load action is clear would be cleared twice, once for the load and once for
// the clear the caller asks for. One glClear means the load's was dropped; two means it had to
// stay, because the asked clear covers only part of the buffer or another target was bound in
// between.
TEST_F(FramebufferManagerGLESTest, LoadActionClearIsDroppedOnlyForAWholeClearOfTheLastBoundBackBuffer)
{
    struct Case
    {
        const char* what;
        bool otherTargetLast;
        RectInt viewport;
        int clears;
    };
    const ScreenSurfaceGLES& screen = GetScreenSurface();
    const RectInt whole{0, 0, screen.width, screen.height};
    const Case cases[] = {{"whole back buffer", false, whole, 1},
                          {"part of the back buffer", false, {0, 0, 8, 8}, 2},
                          {"another target bound last", true, whole, 2}};
    RenderSurfaceBase* other = MakeTextureSurface();
    for (const Case& c : cases)
    {
        // A whole frame first makes the back buffer the last framebuffer bound, so each case
        // starts from the same point.
        m_Device->BeginFrame();
        m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
        m_Device->EndFrame();
        if (c.otherTargetLast)
        {
            m_Framebuffers->SetRenderTargets(Setup(other));
            // Setting the other target alone would leave the back buffer bound; the clear is what
            // really binds the other one.
            m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
        }
        m_Device->BeginFrame();
        m_Device->SetViewport(c.viewport);
        // Recording starts after the frame has begun and the viewport is set, so the count holds
        // only what the next clear causes.
        GLCallRecorder recorder(*m_Api);
        m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
        EXPECT_EQ(c.clears, recorder.CountOf("glClear")) << c.what << "\n" << recorder.Text();
        m_Device->EndFrame();
    }
}

TEST_F(FramebufferManagerGLESTest, DestroyingTheCurrentUnboundTargetSwitchesToTheBackBufferLazily)
{
    RenderSurfaceBase* color = MakeTextureSurface();
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    // The texture becomes the current target but is never drawn to, so GL still has the back
    // buffer's framebuffer bound.
    m_Framebuffers->SetRenderTargets(Setup(color));
    const uint32_t bound = m_Api->GetFramebufferBinding(kGLDrawFramebuffer);
    LogCapture log;
    Destroy(color);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_TRUE(m_Framebuffers->GetCurrentSetup() == m_Framebuffers->GetBackBufferSetup());
    // The switch is only recorded: the back buffer is the current setup but not active yet, and
    // GL's binding stays as it was until the clear below.
    EXPECT_FALSE(m_Framebuffers->IsActive());
    EXPECT_EQ(bound, m_Api->GetFramebufferBinding(kGLDrawFramebuffer));
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    EXPECT_EQ(GetScreenSurface().framebuffer, m_Api->GetFramebufferBinding(kGLDrawFramebuffer));
    m_Device->EndFrame();
}

TEST_F(FramebufferManagerGLESTest, DestroyingABoundTargetDeletesItsFramebufferAndTexture)
{
    RenderSurfaceBase* color = MakeTextureSurface();
    // The ID is copied because the surface no longer exists once it is destroyed.
    const TextureID texture = color->textureID;
    m_Framebuffers->SetRenderTargets(Setup(color));
    // The clear binds the framebuffer for real. Destroying the surface must then move GL to the
    // screen's framebuffer at once, without waiting for another draw as in the unbound case.
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    const size_t count = m_Framebuffers->GetFramebufferCount();
    GLCallRecorder recorder(*m_Api);
    Destroy(color);
    EXPECT_EQ(count - 1, m_Framebuffers->GetFramebufferCount());
    EXPECT_EQ(1, recorder.CountOf("glDeleteFramebuffers"));
    // Destroying the surface also deletes the texture registered for it and drops its record, so
    // nothing is left for the test to delete.
    EXPECT_EQ(1, recorder.CountOf("glDeleteTextures"));
    EXPECT_EQ(nullptr, FindTextureGLES(texture));
    EXPECT_EQ(GetScreenSurface().framebuffer, m_Api->GetFramebufferBinding(kGLDrawFramebuffer));
}

TEST_F(FramebufferManagerGLESTest, MipmapsAreGeneratedWhenAnotherTargetIsBound)
{
    RenderSurfaceBase* color = MakeTextureSurface(kSurfaceGenerateMipsAfterRendering);
    m_Framebuffers->SetRenderTargets(Setup(color));
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    GLCallRecorder recorder(*m_Api);
    // Changing the setup generates nothing yet. The mipmaps are made when the next clear binds the
    // new target, by which time rendering into the texture has ended.
    m_Framebuffers->UseSetup(kSetupBackBuffer, false);
    EXPECT_EQ(0, recorder.CountOf("glGenerateMipmap"));
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    EXPECT_EQ(std::vector<std::string>{GLCall("glGenerateMipmap", static_cast<GLenum>(GL_TEXTURE_2D))},
              recorder.CallsTo("glGenerateMipmap"));
}

TEST_F(FramebufferManagerGLESTest, MipmapsOfATextureWithoutRecordAreSkippedAndReportedOnce)
{
    RenderSurfaceBase* color = MakeRenderbufferSurface(true, GL_RGBA8);
    color->flags = kSurfaceGenerateMipsAfterRendering;
    // The ID is new and never registered, so no GL texture can be found for it; the renderbuffer
    // only makes the surface complete enough to render into.
    color->textureID = GfxDevice::CreateTextureID();
    LogCapture log;
    GLCallRecorder recorder(*m_Api);
    // Each round renders to the surface and leaves it, so mipmaps fall due twice. The single log
    // entry shows the second time stays silent.
    for (int round = 0; round < 2; ++round)
    {
        m_Framebuffers->SetRenderTargets(Setup(color));
        m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
        m_Framebuffers->UseSetup(kSetupBackBuffer, false);
        m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    }
    EXPECT_EQ(0, recorder.CountOf("glGenerateMipmap"));
    EXPECT_EQ(1u, log.Entries().size()) << log.Text();
    EXPECT_TRUE(log.Contains("mipmap"));
}

TEST_F(FramebufferManagerGLESTest, DiscardedSurfaceIsInvalidatedWhenItsTargetIsReplaced)
{
    RenderSurfaceBase* color = MakeTextureSurface();
    m_Framebuffers->SetRenderTargets(Setup(color));
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    // Marking sets both actions: the contents need not be stored, and they count as undefined when
    // the surface is next loaded.
    m_Framebuffers->MarkDiscard(color);
    EXPECT_EQ(kSurfaceStoreDiscard, color->storeAction);
    EXPECT_EQ(kSurfaceLoadUndefined, color->loadAction);
    GLCallRecorder recorder(*m_Api);
    // Unlike mipmap generation, the invalidation happens as soon as the setup changes, with no
    // clear after it. GL invalidates attachments of the framebuffer that is bound, so it has to
    // come before the next target is.
    m_Framebuffers->UseSetup(kSetupBackBuffer, false);
    EXPECT_EQ(1, recorder.CountOf("glInvalidateFramebuffer"));
    // A discard holds for one use only; the store action is back to keep, so later rendering into
    // the surface is not lost.
    EXPECT_EQ(kSurfaceStoreKeep, color->storeAction);
}

TEST_F(FramebufferManagerGLESTest, EndOfFrameDiscardsTheBackBuffersDepthAndStencil)
{
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    GLCallRecorder recorder(*m_Api);
    m_Device->EndFrame();
    // This has to be a fatal check, since the next statement reads the first recorded call.
    ASSERT_EQ(1, recorder.CountOf("glInvalidateFramebuffer"));
    // The call's last argument is a pointer whose value cannot be foretold, so only the start of
    // the text is compared. GL_FRAMEBUFFER is 36160, and the 2 is the number of attachments
    // discarded. A find result of 0 means the recorded call begins with that text.
    EXPECT_EQ(0u, recorder.CallsTo("glInvalidateFramebuffer")[0].find(
                      GLCall("glInvalidateFramebuffer", static_cast<GLenum>(GL_FRAMEBUFFER), 2)
                          .substr(0, std::string("glInvalidateFramebuffer(36160, 2").size())));
}

TEST_F(FramebufferManagerGLESTest, EqualLabelsOfAllSurfacesNameTheFramebuffer)
{
    struct Case
    {
        const char* colorLabel;
        const char* depthLabel;
        const char* framebufferLabel;
    };
    const Case cases[] = {{"Sky", "Sky", "Sky"}, {"Sky", "Shadow", ""}};
    for (const Case& c : cases)
    {
        RenderSurfaceBase* color = MakeTextureSurface();
        RenderSurfaceBase* depth = MakeRenderbufferSurface(false, GL_DEPTH24_STENCIL8);
        // Labels are given before the framebuffer is requested, since it takes its name from its
        // surfaces when it is made. Each case makes new surfaces, so the second cannot be handed
        // the framebuffer labelled "Sky".
        m_Api->LabelObject(kLabelKindTexture, static_cast<uint32_t>(m_Device->GetNativeTexturePointer(color->textureID)),
                           0, c.colorLabel);
        m_Api->LabelObject(kLabelKindRenderbuffer, depth->renderbuffer, 0, c.depthLabel);
        const uint32_t framebuffer = m_Framebuffers->GetFramebuffer(Setup(color, depth));
        EXPECT_EQ(c.framebufferLabel, FramebufferLabel(framebuffer)) << c.colorLabel << "/" << c.depthLabel;
    }
}

TEST_F(FramebufferManagerGLESTest, IncompleteFramebufferIsReportedOnceAndNotDrawnTo)
{
    // A depth format cannot be attached as colour, which makes the framebuffer incomplete by
    // design.
    RenderSurfaceBase* color = MakeRenderbufferSurface(true, GL_DEPTH_COMPONENT16);
    LogCapture log;
    m_Framebuffers->SetRenderTargets(Setup(color));
    m_Framebuffers->UseSetup(kSetupBackBuffer, false);
    // Choosing the same bad target again must not log a second time, though it stays unusable: the
    // clear below sends no glClear.
    m_Framebuffers->SetRenderTargets(Setup(color));
    EXPECT_EQ(1u, log.Entries().size()) << log.Text();
    EXPECT_TRUE(log.Contains("OPENGL ERROR, framebuffer fail: INCOMPLETE_ATTACHMENT"));
    GLCallRecorder recorder(*m_Api);
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    EXPECT_EQ(0, recorder.CountOf("glClear"));
    EXPECT_FALSE(m_Framebuffers->CanRender());
}

TEST_F(FramebufferManagerGLESTest, SwitchingContextsMakesTheFirstRecordTheMaster)
{
    // This table is separate from the device's own and starts empty, so the first context it
    // switches to becomes its master.
    ContextTableGLES table(*m_Api);
    ASSERT_TRUE(table.IsEmpty());
    GLCallRecorder recorder(*m_Api);
    ContextRecordGLES& master = table.SwitchContext(kMasterContextKey);
    EXPECT_EQ(&master, table.GetMaster());
    ContextRecordGLES& other = table.SwitchContext(7);
    EXPECT_NE(&master, &other);
    // This comparison makes the third switch itself. It must return the master's existing record
    // and not a new one, and it is part of the three resets counted below.
    EXPECT_EQ(&master, &table.SwitchContext(kMasterContextKey));
    // Every switch runs the full reset.
    EXPECT_EQ(3, recorder.CountOf("glUseProgram"));
    // The switches reset GL on behalf of the test's own table, so the state is reset once more
    // with the device's current vertex array before the device is used again.
    m_Api->ResetState(m_Device->GetContextTable()->CurrentVertexArray());
}

TEST_F(FramebufferManagerGLESTest, HeadlessFramesNeverBindFramebufferZero)
{
    // One recorder spans the reset, a frame, a switch to a texture, its destruction and the
    // recreation of resources, since each of these could fall back to framebuffer 0.
    GLCallRecorder recorder(*m_Api);
    m_Device->InvalidateState();
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, kBlue, 1.0f, 0);
    RenderSurfaceBase* color = MakeTextureSurface();
    m_Framebuffers->SetRenderTargets(Setup(color));
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    Destroy(color);
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    m_Device->EndFrame();
    m_Device->RecreateDeviceResources();
    // The last four characters of the call are compared. Name 0 ends in ", 0)", while a name such
    // as 10 ends in " 10)" and does not match.
    for (const std::string& call : recorder.CallsTo("glBindFramebuffer"))
        EXPECT_NE(", 0)", call.substr(call.size() - 4)) << call;
    EXPECT_EQ(GetScreenSurface().framebuffer, m_Api->GetFramebufferBinding(kGLDrawFramebuffer));
}

TEST_F(FramebufferManagerGLESTest, SingleSurfaceFramebuffersServeReadBackAndResolve)
{
    RenderSurfaceBase* color = MakeTextureSurface();
    RenderSurfaceBase* depth = MakeRenderbufferSurface(false, GL_DEPTH24_STENCIL8);
    const uint32_t colorOnly = m_Framebuffers->GetFramebufferForColor(color);
    const uint32_t depthOnly = m_Framebuffers->GetFramebufferForDepth(depth);
    EXPECT_NE(colorOnly, depthOnly);
    // A surface alone and a setup with just that colour target are the same set, so both requests
    // share one framebuffer. The depth surface gets its own, complete without any colour.
    EXPECT_EQ(colorOnly, m_Framebuffers->GetFramebuffer(Setup(color)));
    EXPECT_TRUE(m_Api->CheckFramebufferStatus(colorOnly, false));
    EXPECT_TRUE(m_Api->CheckFramebufferStatus(depthOnly, false));
}

TEST_F(FramebufferManagerGLESTest, RecreatingResourcesForgetsFramebuffersAndKeepsTheScreen)
{
    RenderSurfaceBase* color = MakeTextureSurface();
    m_Framebuffers->GetFramebuffer(Setup(color));
    m_Device->RecreateDeviceResources();
    // The manager is asked for again after the recreation, and a null here would mean the device
    // was left without one.
    FramebufferManagerGLES* framebuffers = m_Device->GetCurrentFramebufferManager();
    ASSERT_NE(nullptr, framebuffers);
    // Only the screen's framebuffer, which the glue owns, is known again.
    EXPECT_EQ(1u, framebuffers->GetFramebufferCount());
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
    m_Device->EndFrame();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 1, 1, pixel));
    // The third byte is blue, so 255 shows that a frame drawn after the recreation really reached
    // the screen's storage.
    EXPECT_EQ(255, pixel[2]);
}

// The shell remakes its surfaces as a window is resized or its multisampling
// switched: new storage and a new framebuffer of its own each time, the
// engine's surfaces described again in place or destroyed and made anew.
// Framebuffers the manager made for them and for the screen go with the
// storage they showed, so the live count stays as it was after the first.
TEST_F(FramebufferManagerGLESTest, RecreatingTheShellsSurfacesKeepsTheFramebufferCount)
{
    const struct
    {
        const char* what;
        bool inPlace;
    } cases[] = {{"described again in place", true}, {"destroyed and made anew", false}};
    const GLEntryPoints& gl = m_Api->gl;
    // The dispatch object loads no query for framebuffer names.
    using IsFramebuffer = GLboolean (*)(GLuint);
    // The entry point is loaded by name for this test alone, and a null result ends the test
    // before the first call through it.
    const auto isFramebuffer = reinterpret_cast<IsFramebuffer>(LoadGLFunction("glIsFramebuffer"));
    ASSERT_NE(nullptr, isFramebuffer);
    for (const auto& c : cases)
    {
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        uint32_t shellFramebuffer = 0;
        uint32_t colorBuffer = 0;
        uint32_t depthBuffer = 0;
        uint32_t highestName = 0;
        // Counts the names up to the highest seen that are still framebuffers. It captures by
        // reference, so it uses the highest name at the time of the call. A leaked framebuffer
        // keeps its name in use and so raises the count.
        const auto liveFramebuffers = [&] {
            int live = 0;
            for (uint32_t name = 1; name <= highestName; ++name)
                live += isFramebuffer(name) ? 1 : 0;
            return live;
        };
        int liveAfterFirst = 0;
        size_t knownAfterFirst = 0;
        for (int round = 0; round < 100; ++round)
        {
            // Sizes run 16, 17, 18 and start over, so each round's storage differs in size from
            // that of the round before.
            const int size = kFramebufferSize + round % 3;
            const RenderSurfaceDesc desc{static_cast<uint32_t>(size), static_cast<uint32_t>(size), 1, 1};
            colorBuffer = m_Api->CreateRenderbuffer(1, GL_RGBA8, size, size);
            depthBuffer = m_Api->CreateRenderbuffer(1, GL_DEPTH24_STENCIL8, size, size);
            gl.glGenFramebuffers(1, &shellFramebuffer);
            // Attaching works on the bound framebuffer, so the shell's new one has to be bound
            // first.
            m_Api->BindFramebuffer(kGLDrawFramebuffer, shellFramebuffer);
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
            // The pointers are null in the first round, which asks for new surfaces. In the
            // in-place case later rounds pass the existing surface, which is described again with
            // the new storage.
            color = m_Device->CreateRenderSurfaceGLES(color, true, 0, colorBuffer, GL_RGBA8, desc);
            depth = m_Device->CreateRenderSurfaceGLES(depth, false, 0, depthBuffer, GL_DEPTH24_STENCIL8, desc);
            // The shell's framebuffer is tied to the pair before the pair becomes the back buffer
            // and the target, so the clear below draws into the shell's own framebuffer.
            m_Device->SetSurfaceFramebuffer(color, depth, shellFramebuffer);
            m_Device->SetBackBuffer(color, depth);
            m_Device->SetRenderTargets(SingleColorTargetSetup(color, depth));
            m_Device->Clear(kGfxClearColor, kBlue, 1.0f, 0);
            // What read-back and resolves ask for: the surfaces and the screen alone,
            // each attaching this round's storage.
            const uint32_t colorOnly = m_Framebuffers->GetFramebufferForColor(color);
            const uint32_t screenOnly = m_Framebuffers->GetFramebufferForColor(&GetDefaultColorSurface());
            // Both framebuffers must show this round's colour buffer. One kept from an earlier
            // round would still name the storage it was made for.
            for (const uint32_t made : {colorOnly, screenOnly})
            {
                m_Api->BindFramebuffer(kGLReadFramebuffer, made);
                GLint attached = 0;
                gl.glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                         GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
                EXPECT_EQ(colorBuffer, static_cast<uint32_t>(attached)) << c.what << " round " << round;
            }
            // The read binding goes back to the default framebuffer, so it no longer points at one
            // that is about to be deleted.
            m_Api->BindFramebuffer(kGLReadFramebuffer, m_Api->GetDefaultFramebuffer());
            const uint32_t depthOnly = m_Framebuffers->GetFramebufferForDepth(depth);
            highestName = std::max({highestName, colorOnly, screenOnly, depthOnly, shellFramebuffer});
            // The shell lets its storage go; the engine's surfaces outlive it only in place.
            m_Device->SetRenderTargets(m_Framebuffers->GetBackBufferSetup());
            if (!c.inPlace)
            {
                m_Device->DestroyRenderSurface(color);
                m_Device->DestroyRenderSurface(depth);
            }
            m_Api->DeleteFramebuffer(shellFramebuffer);
            m_Api->DeleteRenderbuffer(colorBuffer);
            m_Api->DeleteRenderbuffer(depthBuffer);
            // The baseline is taken after the first round, as that round may make framebuffers
            // that are meant to stay. The 99 rounds that follow must add none, neither in GL nor
            // in the manager's own count.
            if (round == 0)
            {
                liveAfterFirst = liveFramebuffers();
                knownAfterFirst = m_Framebuffers->GetFramebufferCount();
            }
        }
        EXPECT_EQ(liveAfterFirst, liveFramebuffers()) << c.what;
        EXPECT_EQ(knownAfterFirst, m_Framebuffers->GetFramebufferCount()) << c.what;
        // Surfaces described in place outlive the loop and are released here; in the other case
        // each round has already destroyed its own.
        if (c.inPlace)
        {
            m_Device->DestroyRenderSurface(color);
            m_Device->DestroyRenderSurface(depth);
        }
    }
}
