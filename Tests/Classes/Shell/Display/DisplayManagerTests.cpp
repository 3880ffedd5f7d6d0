// The display manager on a real OpenGL ES device: connections for every
// screen, external displays made lazily when the engine asks, rendering
// size requests, disconnection, the list scripts see, and its assertion texts.
#include <gtest/gtest.h>

#include "Classes/Shell/App/HeadlessFrames.h"
#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Runtime/Camera/RenderManager.h"
#include "Tests/Classes/Shell/ListedCamera.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"

namespace
{
// Connects and disconnects simulated host screens and watches what the display manager makes of
// them. The tests act through the functions the engine calls, such as the size and render-buffer
// queries, and then look at the connection object behind the screen's id. Each test starts with a
// main screen of 16 × 12 at scale 1 and an initialised manager, so every further screen is an
// external display. Calls and failed assertions are collected by the recording member, which
// exists before the set-up runs and lasts until the fixture is destroyed.
class DisplayManagerTest : public DisplayGLESTest
{
protected:
    void SetUp() override
    {
        DisplayGLESTest::SetUp();
        SetMainHostScreenSize(16, 12, 1);
        DisplayManager::Initialize();
    }
    DisplayManager& Manager() { return DisplayManager::Instance(); }

    ShellRecording m_Recording;
};
}  // namespace

TEST_F(DisplayManagerTest, AnExternalDisplayGetsWindowViewAndSurfaceOnlyWhenTheEngineAsks)
{
    const int screen = ConnectHostScreen(10, 8, 2);
    DisplayConnection* display = Manager().display(screen);
    ASSERT_NE(nullptr, display) << "a connection at once";
    EXPECT_EQ(nullptr, display->window());
    EXPECT_EQ(nullptr, display->view());
    EXPECT_EQ(nullptr, display->surface());

    int width = 0;
    int height = 0;
    // Asking for the size is enough to make the window, the view and the surface. The 10 × 8
    // points at scale 2 come back as 20 × 16 pixels.
    MoxelDisplayManagerSystemSize(screen, &width, &height);
    EXPECT_EQ(20, width) << "points times the screen's scale";
    EXPECT_EQ(16, height);
    ASSERT_NE(nullptr, display->window());
    EXPECT_FALSE(display->window()->hidden) << "shown once the engine asked";
    EXPECT_EQ(display->view(), display->window()->view);
    ASSERT_NE(nullptr, display->surfaceGLES());
    EXPECT_NE(0u, display->surfaceGLES()->systemFramebuffer);
    RenderSurfaceBase* color = nullptr;
    // The depth output may be null when the caller wants the colour surface alone.
    MoxelDisplayManagerRenderBuffers(screen, &color, nullptr);
    EXPECT_EQ(display->surface()->engineColorSurface, color);
    EXPECT_EQ(0, display->surface()->allowScreenshot) << "never for an external display";
}

TEST_F(DisplayManagerTest, DisplayCountCountsConnectionsWithOrWithoutSurface)
{
    EXPECT_EQ(1, MoxelDisplayManagerDisplayCount());
    const int first = ConnectHostScreen(10, 8, 1);
    ConnectHostScreen(4, 4, 1);
    // The main screen and the two external ones make 3, although no external display has been
    // asked for anything yet.
    EXPECT_EQ(3, MoxelDisplayManagerDisplayCount());
    int width = 0;
    int height = 0;
    // This gives the first external display a surface while the second stays without one, and the
    // count must not move.
    MoxelDisplayManagerSystemSize(first, &width, &height);
    EXPECT_EQ(3, MoxelDisplayManagerDisplayCount());
    DisconnectHostScreen(first);
    EXPECT_EQ(2, MoxelDisplayManagerDisplayCount());
    EXPECT_FALSE(MoxelDisplayManagerDisplayAvailable(first));
}

TEST_F(DisplayManagerTest, DisconnectingADisplaySendsItsCamerasBackToTheirDefaultTargetFirst)
{
    const int screen = ConnectHostScreen(10, 8, 1);
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    MoxelDisplayManagerRenderBuffers(screen, &color, &depth);
    // The texture ids 7 and 9 tell the two cameras apart. Disconnecting must bring the first to 0
    // and leave the second at 9, since only the first renders into the display's surfaces.
    ListedCamera onDisplay(color, depth, 7, 1);
    ListedCamera onMain(nullptr, nullptr, 9, 0);
    DisconnectHostScreen(screen);
    EXPECT_EQ(0, onDisplay.targets().targetTexture);
    EXPECT_EQ(nullptr, onDisplay.targets().targetColorSurface) << "detached before the surfaces went";
    EXPECT_EQ(9, onMain.targets().targetTexture);
    EXPECT_EQ(nullptr, Manager().display(screen));
}

TEST_F(DisplayManagerTest, ARequestedRenderingResolutionTakesEffectAtTheNextPresent)
{
    const int screen = ConnectHostScreen(10, 8, 1);
    // The display has no surface yet. The request leaves it with one of the system width, 10, and
    // only marks it for recreation.
    MoxelDisplayManagerSetRenderingResolution(screen, 640, 480);
    DisplayConnection* display = Manager().display(screen);
    EXPECT_EQ(10u, display->surface()->targetWidth) << "nothing changes before the present";
    EXPECT_TRUE(display->needRecreateSurface());
    // Presenting carries out the pending request and clears the mark, while the requested size
    // stays readable afterwards.
    display->present();
    EXPECT_EQ(640u, display->surface()->targetWidth);
    EXPECT_EQ(480u, display->surface()->targetHeight);
    EXPECT_FALSE(display->needRecreateSurface());
    EXPECT_EQ(640.0f, display->requestedRenderingSize().width);
    EXPECT_EQ(480.0f, display->requestedRenderingSize().height);
    EXPECT_NE(nullptr, display->surface()->systemColorBuffer) << "the larger target is copied to the screen";
}

TEST_F(DisplayManagerTest, ANonPositiveRenderingSizeTakesTheSystemSize)
{
    const int screen = ConnectHostScreen(10, 8, 1);
    DisplayConnection* display = Manager().display(screen);
    display->createView(true);
    RenderingSurfaceParams params;
    params.renderWidth = 0;
    params.renderHeight = 300;
    // Each dimension is decided separately: the width of 0 becomes the system's 10, and the height
    // of 300 is kept although the screen is only 8 high.
    display->recreateSurface(params);
    EXPECT_EQ(10u, display->surface()->targetWidth);
    EXPECT_EQ(300u, display->surface()->targetHeight);
}

TEST_F(DisplayManagerTest, TheDisplayListFollowsConnectionsAndReachesScripts)
{
    const int screen = ConnectHostScreen(10, 8, 1);
    // The main screen comes first in the list and the external one follows it.
    EXPECT_EQ((std::vector<int>{kMainHostScreen, screen}), EngineDisplayList());
    EXPECT_EQ(1, CountCalls(RecordedShellCalls(), "EnginePublishDisplayList"));
    DisconnectHostScreen(screen);
    EXPECT_EQ((std::vector<int>{kMainHostScreen}), EngineDisplayList());
}

TEST_F(DisplayManagerTest, ProgrammingErrorsFailTheirAssertions)
{
    // The fixture has already initialised the manager, so this second call fails the first
    // assertion in the list below.
    DisplayManager::Initialize();
    EXPECT_EQ(nullptr, Manager()[-1]);
    // The main display takes its window and view from outside, so asking it to create its own view
    // is an error.
    Manager().mainDisplay()->createView(true);
    const int screen = ConnectHostScreen(10, 8, 1);
    // Both outputs may be null. The call still makes the surface, which the next line needs
    // because its assertion reads the surface's api field.
    MoxelDisplayManagerRenderBuffers(screen, nullptr, nullptr);
    Manager().display(screen)->surfaceMTL();
    // The comparison is exact, so the four texts must appear in the order of the calls above, with
    // nothing else recorded between them.
    EXPECT_EQ((std::vector<std::string>{"[DisplayManager Initialize] called after creating handler",
                                        "DisplayManager allows only UIScreen as subscript",
                                        "DisplayConnection for mainScreen should be created with createWithWindow:andView:",
                                        "_surface->api == apiMetal"}),
              RecordedAssertions());
}

TEST_F(DisplayManagerTest, TheContextGlueStartsOnTheMainDisplayAndOwnsItsContext)
{
    // The rendering API is chosen on the context the test made.
    SetGLESContextCreator([](int) { return true; });
    const int es3 = kRenderingAPIOpenGLES3;
    ASSERT_EQ(kRenderingAPIOpenGLES3, ChooseRenderingAPI(&es3, 1));
    ASSERT_NE(nullptr, GetGLESContext());
    // The main display must be given its window and view this way before the context glue starts;
    // null stands for both here.
    Manager().mainDisplay()->createWithWindowAndView(nullptr, nullptr);
    InitContextGLES();
    ASSERT_NE(nullptr, Manager().mainDisplay()->surface()) << "the main display's record is made";
    EXPECT_EQ(GetGLESContext(), MainContextGLES());
    EXPECT_EQ(MainContextGLES(), MoxelMainDisplayContextGLES());
    EXPECT_EQ(GetCurrentNativeContext(), MoxelMainDisplayContextGLES());
    EXPECT_EQ(GetRenderManager().GetWindowRect().width, static_cast<float>(GetScreenManager().GetRequestedWidth()));

    // After the release no context is current, so the acquire that follows has to make the main
    // display's context current again and cannot pass by finding it still there.
    ReleaseContextGLES();
    EXPECT_EQ(nullptr, CurrentContextGLES());
    EXPECT_TRUE(AcquireContextGLES());
    EXPECT_EQ(MoxelMainDisplayContextGLES(), CurrentContextGLES());
    EXPECT_TRUE(IsContextValidGLES());
    // Starts as true so that the false checked below can only have been written by the call.
    bool needsReset = true;
    EXPECT_TRUE(HandleInvalidContextGLES(&needsReset));
    EXPECT_FALSE(needsReset);
    ASSERT_NE(nullptr, GetBackbufferBlitterGLES());
    EXPECT_NE(0u, GetBackbufferBlitterGLES()->program) << "built on first use";
}

TEST_F(DisplayManagerTest, ConfiguredVirtualDisplaysAttachAsExternalScreens)
{
    const char* arguments[] = {"pellmora", "-virtual-displays", "640x480,320x200"};
    SetupCommandLine(3, const_cast<char**>(arguments));
    // Reading the request attaches the configured screens. They follow the main screen at index 0,
    // so 640x480 lands at index 1 and 320x200 at index 2.
    ReadHeadlessFrameRequest();
    const std::vector<HostScreen> screens = GetHostScreens();
    ASSERT_EQ(3u, screens.size());
    EXPECT_EQ(640.0f, screens[1].width);
    EXPECT_EQ(200.0f, screens[2].height);
    EXPECT_EQ(3, MoxelDisplayManagerDisplayCount());
    int width = 0;
    int height = 0;
    MoxelDisplayManagerSystemSize(screens[2].id, &width, &height);
    // The configured size is already in pixels: 320 comes back unscaled.
    EXPECT_EQ(320, width);
}
