// The glue on a real OpenGL ES device: framebuffer binding through the
// device's state cache, extension queries by whole names, and a context lost
// under the device.
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Player/PlayerLoopState.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
// A GL entry point is a plain function pointer and can carry no state, so the counter and the real
// function live at file level. g_RealBind must be set before CountingBind is put into the
// dispatch, or the first bind calls a null pointer.
int g_Binds = 0;
decltype(GLEntryPoints::glBindFramebuffer) g_RealBind = nullptr;
void GL_APIENTRY CountingBind(GLenum target, GLuint framebuffer)
{
    ++g_Binds;
    g_RealBind(target, framebuffer);
}

// Counts the runs of the lost-device routine; the GLES device does the work.
class LossCountingDevice final : public GfxDeviceGLES
{
public:
    // Counts before forwarding, so a run is recorded whatever the base routine returns, and the
    // caller still gets the base's answer.
    bool HandleInvalidState() override
    {
        ++handled;
        return GfxDeviceGLES::HandleInvalidState();
    }
    int handled = 0;
};

// Brings up a context, then a device on it, then the texture map. TearDown drops the device before
// the context, since the device's GL objects can be released only while their context exists.
class EngineGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        SetSelectedRenderingAPI(kRenderingAPIOpenGLES3);
        GfxDevice* device = CreateGfxDeviceGLES(kGLESLevelNewest);
        ASSERT_NE(nullptr, device);
        SetGfxDevice(device);
        CreateTextureIdMap();
    }
    void TearDown() override
    {
        // The command line is global, so a flag set by one test, such as "-no-extensions", would
        // otherwise carry over into the next.
        SetupCommandLine(0, nullptr);
        SetGfxDevice(nullptr);
        DestroyTextureIdMap();
        SetSelectedRenderingAPI(kRenderingAPINone);
        DestroyMasterGLESContext();
    }
};
}  // namespace

TEST_F(EngineGLESTest, BindingTheSameFramebufferTwiceIssuesOneBinding)
{
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    ASSERT_NE(nullptr, dispatch);
    GLuint framebuffer = 0;
    dispatch->gl.glGenFramebuffers(1, &framebuffer);
    g_RealBind = dispatch->gl.glBindFramebuffer;
    dispatch->gl.glBindFramebuffer = &CountingBind;
    g_Binds = 0;
    // Index 0 is the draw binding and index 1 the read binding, each remembered separately. The
    // count goes to 1 with the first call and stays there for the repeat, reaches 2 with the read
    // binding and 3 when the draw binding changes to framebuffer 0.
    EngineBindFramebuffer(0, framebuffer);
    EngineBindFramebuffer(0, framebuffer);
    EXPECT_EQ(1, g_Binds);
    EngineBindFramebuffer(1, framebuffer);
    EngineBindFramebuffer(0, 0);
    EXPECT_EQ(3, g_Binds) << "the read binding and another name are new";
    EngineBindFramebuffer(2, framebuffer);
    EXPECT_EQ(3, g_Binds) << "an index out of range binds nothing";
    // The real function goes back before the delete, so later work on this dispatch no longer
    // passes through the counter.
    dispatch->gl.glBindFramebuffer = g_RealBind;
    dispatch->DeleteFramebuffer(framebuffer);
}

TEST_F(EngineGLESTest, ExtensionsMatchWholeNamesAndNoneWithTheNoExtensionsFlag)
{
    // Mesa lists GL_EXT_sRGB_write_control but not GL_EXT_sRGB.
    EXPECT_TRUE(EngineHasGLExtension("GL_EXT_sRGB_write_control"));
    // This name is the beginning of the listed one above, so a plain substring search would
    // wrongly find it. "GL_KHR_deb" tests the same against "GL_KHR_debug".
    EXPECT_FALSE(EngineHasGLExtension("GL_EXT_sRGB"));
    EXPECT_FALSE(EngineHasGLExtension("GL_KHR_deb"));
    EXPECT_FALSE(EngineHasGLExtension(""));
    EXPECT_TRUE(EngineHasGLExtension("GL_KHR_debug"));
    const char* argv[] = {"pellmora", "-no-extensions"};
    SetupCommandLine(2, argv);
    // The same name was found a moment ago, so the flag must be heeded at the time of the query
    // and not just when the extensions are first read.
    EXPECT_FALSE(EngineHasGLExtension("GL_KHR_debug"));
}

TEST_F(EngineGLESTest, WrappedGLObjectsAreRegisteredAndTheBlitterBuildsOnce)
{
    const RenderSurfaceDesc desc{16, 16, 1, 1};
    // 42 stands in for a GL texture name that the test never generates; what is checked is the
    // bookkeeping that leads from the surface's texture ID back to that name.
    RenderSurfaceBase* color = EngineCreateRenderSurfaceGLES(nullptr, true, 42, 0, 0, desc);
    ASSERT_NE(nullptr, color);
    EXPECT_FALSE(color->IsPlaceholder());
    EXPECT_NE(0, color->textureID);
    EXPECT_EQ(42, GetGfxDevice().GetNativeTexturePointer(color->textureID));
    EXPECT_EQ(42u, GetGfxDevice().GetNativeTextureID(color->textureID)) << "the GL name, not the record";
    EngineSetSurfaceFramebuffer(color, nullptr, 9);
    EXPECT_EQ(9u, color->framebuffer);
    EngineDestroySurface(color);

    BlitProgramGLES blit;
    ASSERT_TRUE(CreateBlitProgram(blit));
    const uint32_t program = blit.program;
    EXPECT_NE(0u, program);
    EXPECT_NE(0u, blit.vertexBuffer);
    // Building again over a filled struct must not make a second program, which would lose the
    // name of the first and leak it.
    ASSERT_TRUE(CreateBlitProgram(blit));
    EXPECT_EQ(program, blit.program) << "a built blit program is returned unchanged";
    DestroyBlitProgram(blit);
    // The name is cleared on destruction, so the struct no longer claims to hold a built program.
    EXPECT_EQ(0u, blit.program);
}

TEST_F(EngineGLESTest, ThePlaceholderPairStandsForTheScreenAndAWrappedPairUsesTheShellsFramebuffer)
{
    auto& device = static_cast<GfxDeviceGLES&>(GetGfxDevice());
    FramebufferManagerGLES* framebuffers = device.GetCurrentFramebufferManager();
    ASSERT_NE(nullptr, framebuffers);
    const RenderSurfaceDesc desc{16, 16, 1, 1};
    RenderSurfaceBase* color = EngineCreateDummySurface(nullptr, true, desc);
    RenderSurfaceBase* depth = EngineCreateDummySurface(nullptr, false, desc);
    EngineStartFrame(color, depth);
    EXPECT_TRUE(framebuffers->GetBackBufferSetup() == framebuffers->GetCurrentSetup());
    EXPECT_EQ(&GetDefaultColorSurface(), device.GetActiveRenderColorSurface(0));
    EXPECT_EQ(&GetDefaultColorSurface(), device.GetBackBufferColorSurface()) << "the screen stays the back buffer";

    uint32_t framebuffer = 0;
    device.GetDispatch().gl.glGenFramebuffers(1, &framebuffer);
    RenderSurfaceBase* wrapped = EngineCreateRenderSurfaceGLES(nullptr, true, 0, 0, GL_RGBA8, desc);
    EngineSetSurfaceFramebuffer(wrapped, nullptr, framebuffer);
    // Taken before the wrapped surface is bound: an unchanged count afterwards shows that the
    // manager made no framebuffer of its own for it.
    const size_t cached = framebuffers->GetFramebufferCount();
    EngineBindRenderTarget(wrapped, nullptr);
    EXPECT_EQ(framebuffer, framebuffers->GetCurrentFramebuffer()) << "the shell's framebuffer, not a new one";
    EXPECT_EQ(cached, framebuffers->GetFramebufferCount());

    // The placeholders are bound again first, so the wrapped surface and its framebuffer are no
    // longer the current target when they are destroyed.
    EngineBindRenderTarget(color, depth);
    EngineDestroySurface(wrapped);
    EngineDestroySurface(color);
    EngineDestroySurface(depth);
    device.GetDispatch().DeleteFramebuffer(framebuffer);
}

TEST_F(EngineGLESTest, AContextDestroyedUnderTheDeviceRunsTheLostDeviceRoutine)
{
    // Takes the place of the fixture's device. SetGfxDevice receives the pointer and the test does
    // not free it; TearDown lets it go by setting a null device.
    auto* device = LabelNewObject<LossCountingDevice>(kMemGfxDeviceId);
    ASSERT_TRUE(device->Init(kGLESLevel30, kGLAPIFamilyES));
    SetGfxDevice(device);
    EXPECT_TRUE(IsContextValidGLES());
    EXPECT_TRUE(RepairDeviceIfInvalid());
    EXPECT_EQ(0, device->handled) << "a valid device needs no repair";

    // Destroyed while current: GL still answers until the context is released,
    // but EGL no longer knows it.
    ASSERT_TRUE(MakeContextCurrent());
    ASSERT_TRUE(eglDestroyContext(eglGetCurrentDisplay(), eglGetCurrentContext()));
    EXPECT_FALSE(IsContextValidGLES());
    EXPECT_FALSE(device->IsValidState());
    EXPECT_FALSE(RepairDeviceIfInvalid()) << "a destroyed context cannot be repaired here";
    // The two validity checks above only report the loss. The count moves from 0 to 1 through
    // RepairDeviceIfInvalid alone, and its false result is that of the routine.
    EXPECT_EQ(1, device->handled);
}
