// The rendering view and its view controllers without an engine: launch's
// root controller, the engine's orientation requests, rotations the root
// controller takes or refuses, the layout that marks the surface, and the
// notifications plugins see.
#include <gtest/gtest.h>

#include <numbers>

#include "Classes/Shell/App/PluginListeners.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Display/DisplaySurface.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Tests/Classes/Shell/Views/ViewTestSupport.h"

namespace
{
// Serves both as the filter for CallsAmong and as the expected result: one complete transition
// leaves exactly these two names in this order, and a refused one leaves none.
const std::vector<std::string> kReorientation = {"StartReorientation", "FinishReorientation"};

// True when the root is a Controller or derives from it; a null root gives false, since
// dynamic_cast of null is null.
template <class Controller>
bool RootIs(const MoxelAppController& controller)
{
    return dynamic_cast<Controller*>(controller.rootViewController()) != nullptr;
}

TEST(ViewHandling, LaunchMakesTheAutorotatingControllerRootInTheDevicesOrientation)
{
    ViewHandlingFixture views;
    // The request has to come before Launch, which picks the root controller by it. The fixture
    // has already enabled all four orientations.
    GetScreenManager().RequestOrientation(5);
    views.Launch();
    EXPECT_TRUE(RootIs<MoxelDefaultViewController>(views.controller));
    EXPECT_EQ(3, views.controller.interfaceOrientation()) << "a wide screen starts in landscape";
    EXPECT_EQ(3, views.controller.moxelView()->contentOrientation());
    EXPECT_EQ(views.controller.moxelView(), views.controller.rootView());
    EXPECT_TRUE(views.controller.window()->isKeyAndVisible());
    EXPECT_NE(nullptr, SplashScreen::Instance()) << "the splash shows until the game does";
    EXPECT_TRUE(RecordedAssertions().empty());
}

TEST(ViewHandling, ALandscapeRequestWhileTheAutorotatingRootAlreadyShowsItStillTransitions)
{
    ViewHandlingFixture views;
    GetScreenManager().RequestOrientation(5);
    views.Launch();
    ASSERT_EQ(3, views.controller.interfaceOrientation());
    // Interface and request are both 3 now, but the root is still the autorotating controller. The
    // transition happens because the kind of root has to change, not the orientation.
    GetScreenManager().RequestOrientation(3);
    // Remembers how many calls were recorded so far, so that those made by Launch don't count as
    // part of this transition.
    const size_t from = RecordedShellCalls().size();
    views.controller.checkOrientationRequest();
    EXPECT_TRUE(RootIs<MoxelLandscapeRightOnlyViewController>(views.controller));
    EXPECT_EQ(kReorientation, CallsAmong(kReorientation, from));

    const size_t again = RecordedShellCalls().size();
    views.controller.checkOrientationRequest();
    EXPECT_TRUE(CallsAmong(kReorientation, again).empty()) << "a fixed root already showing it stays";
}

TEST(ViewHandling, APortraitRequestTurnsTheViewAndItsContent)
{
    ViewHandlingFixture views;
    GetScreenManager().RequestOrientation(5);
    views.Launch();
    // From landscape 3 to portrait 1 the view's bounds go from 1136 by 640 to 640 by 1136. The
    // checks follow the change outwards: the view, the engine's screen state, the system's
    // interface orientation and the value published to plugins.
    GetScreenManager().RequestOrientation(1);
    views.controller.checkOrientationRequest();
    EXPECT_TRUE(RootIs<MoxelPortraitOnlyViewController>(views.controller));
    EXPECT_EQ(1, views.controller.moxelView()->contentOrientation());
    EXPECT_EQ(640.0, views.controller.moxelView()->bounds().width);
    EXPECT_EQ(1136.0, views.controller.moxelView()->bounds().height);
    EXPECT_EQ(640, GetScreenStateIPhone().systemWidth);
    EXPECT_EQ(1, GetSystemInterfaceOrientation());
    EXPECT_EQ(1, MoxelPublishedContentOrientation());

    GetScreenManager().RequestOrientation(5);
    views.controller.checkOrientationRequest();
    EXPECT_TRUE(RootIs<MoxelDefaultViewController>(views.controller)) << "automatic rotation comes back";
}

TEST(ViewHandling, RootControllersAreMadeOncePerOrientationAndBadCodesFail)
{
    ViewHandlingFixture views;
    // Creates the window and view without createUI, so no root controller from launch is in play
    // when the controllers are requested directly.
    views.controller.createViews();
    // The second request for orientation 2 must return this same pointer, which shows that the
    // controller is kept and reused.
    MoxelViewControllerBase* first = views.controller.createRootViewControllerForOrientation(2);
    EXPECT_NE(nullptr, dynamic_cast<MoxelPortraitUpsideDownOnlyViewController*>(first));
    EXPECT_EQ(first, views.controller.createRootViewControllerForOrientation(2));
    // A bad code records an assertion and returns null, so callers get no default controller. The
    // two functions' messages differ only in the case of the first letter, and the comparison is
    // exact.
    EXPECT_EQ(nullptr, views.controller.createRootViewControllerForOrientation(0));
    EXPECT_EQ(nullptr, views.controller.createMoxelViewControllerForOrientation(5));
    EXPECT_EQ((std::vector<std::string>{"Bad UIInterfaceOrientation provided", "bad UIInterfaceOrientation provided"}),
              RecordedAssertions());
}

TEST(ViewHandling, TheAutorotatingControllerOffersTheEnabledOrientationsOnlyUnderAutomaticRotation)
{
    ViewHandlingFixture views;
    GetScreenManager().SetAllowedOrientation(2, false);
    MoxelDefaultViewController autorotating;
    GetScreenManager().RequestOrientation(5);
    // Each orientation contributes the bit 1 << code: 1, 3 and 4 give 2, 8 and 16. Orientation 2
    // is disabled, so its bit, 4, is absent.
    EXPECT_EQ(2 | 8 | 16, autorotating.supportedInterfaceOrientations());
    EXPECT_TRUE(RecordedAssertions().empty());
    GetScreenManager().RequestOrientation(1);
    // The returned mask is ignored; under a fixed orientation only the recorded assertion matters.
    autorotating.supportedInterfaceOrientations();
    EXPECT_EQ(std::vector<std::string>{"MoxelDefaultViewController should be used only if moxel is set to autorotate"},
              RecordedAssertions());
}

TEST(ViewHandling, AnUnsupportedSizeTransitionReachesNeitherTheShellNorTheSystem)
{
    ViewHandlingFixture views;
    GetScreenManager().RequestOrientation(5);
    // With both portraits disabled, only 3 and 4 remain for the root to accept.
    GetScreenManager().SetAllowedOrientation(1, false);
    GetScreenManager().SetAllowedOrientation(2, false);
    views.Launch();
    views.controller.transitionToViewController(views.controller.createRootViewController());
    ShellViewController* root = views.controller.rootViewController();
    // Taken once and not moved on, so the last check covers both transitions: a single start and
    // finish pair there proves the refused turn added nothing.
    const size_t from = RecordedShellCalls().size();
    // A +90 turn would take the content from 3 to 2, which is disabled. The root must drop it
    // before the shell or the system's own handling hears of it, hence zero system calls and an
    // unchanged 3.
    TransitionCoordinator toPortrait(RotationTransform(std::numbers::pi / 2.0));
    root->viewWillTransitionToSize(ViewSize{640, 1136}, &toPortrait);
    EXPECT_TRUE(CallsAmong(kReorientation, from).empty());
    EXPECT_EQ(0, root->systemRotationCalls());
    EXPECT_EQ(3, views.controller.moxelView()->contentOrientation());

    // A half turn takes 3 to 4, which is still enabled, so this one goes through.
    TransitionCoordinator halfTurn(RotationTransform(std::numbers::pi));
    root->viewWillTransitionToSize(ViewSize{1136, 640}, &halfTurn);
    EXPECT_EQ(1, root->systemRotationCalls());
    EXPECT_EQ(std::vector<std::string>{"StartReorientation"}, CallsAmong(kReorientation, from));
    EXPECT_EQ(4, views.controller.moxelView()->contentOrientation());
    // The coordinator holds back the completion until this call. Until then only
    // StartReorientation has been recorded, although the content orientation is already 4.
    halfTurn.RunCompletions();
    EXPECT_EQ(kReorientation, CallsAmong(kReorientation, from));
}

TEST(ViewHandling, TurningTheDeviceRotatesTheInterfaceWhereTheRootAllowsIt)
{
    ViewHandlingFixture views;
    GetScreenManager().RequestOrientation(5);
    views.Launch();
    views.controller.transitionToViewController(views.controller.createRootViewController());
    // One device turn must reach every layer: system orientation, window, view, engine state and
    // the orientation the engine reports as requested.
    RotateDevice(1);
    EXPECT_EQ(1, GetSystemInterfaceOrientation());
    EXPECT_EQ(1, views.controller.moxelView()->contentOrientation());
    EXPECT_EQ(640.0, views.controller.window()->bounds().width);
    EXPECT_EQ(1136.0, views.controller.moxelView()->bounds().height);
    EXPECT_EQ(640, GetScreenStateIPhone().systemWidth);
    EXPECT_EQ(1, EngineRequestedOrientation()) << "automatic rotation follows the content";

    // Disabled after the root is already showing, so the set of offered orientations has to be
    // looked up at the time of the turn. The device turns to 4 but the interface stays at 1.
    GetScreenManager().SetAllowedOrientation(4, false);
    RotateDevice(4);
    EXPECT_EQ(1, GetSystemInterfaceOrientation()) << "an orientation the root does not offer is not taken";
    EXPECT_EQ(1, views.controller.moxelView()->contentOrientation());
}

TEST(ViewHandling, BeforeTheEightSystemTheRotationMessagesPostTheirNotifications)
{
    ViewHandlingFixture views;
    // Set before Launch so that the whole run, launch included, sees the older system. Rotation
    // then arrives as the separate will and did messages that post these notifications.
    GetShellState().iOS8OrNewer = false;
    GetScreenManager().RequestOrientation(5);
    views.Launch();
    views.controller.transitionToViewController(views.controller.createRootViewController());
    // Drops what launch posted; only the rotation's own two notifications may remain.
    views.posted.clear();
    const size_t from = RecordedShellCalls().size();
    RotateDevice(1);
    EXPECT_EQ((std::vector<std::string>{kMoxelInterfaceWillChangeOrientation, kMoxelInterfaceDidChangeOrientation}),
              views.posted);
    EXPECT_EQ(kReorientation, CallsAmong(kReorientation, from));
    EXPECT_EQ(1, views.controller.moxelView()->contentOrientation());
    // The fixture starts with animations enabled, and the rotation must leave them that way.
    EXPECT_TRUE(GetViewAnimationsEnabled());
}

TEST(ViewHandling, ARootChangePostsTheAppearanceNotificationsInOrder)
{
    ViewHandlingFixture views;
    // A separate window with its own controllers keeps the sequence free of launch's root. Being
    // declared after the fixture, they are destroyed before it.
    ShellWindow window(ViewSize{1136, 640});
    MoxelLandscapeRightOnlyViewController first;
    MoxelLandscapeLeftOnlyViewController second;
    views.controller.createViews();
    SetWindowRootViewController(window, &first);
    SetWindowRootViewController(window, &second);
    // The first two names belong to the first controller. On the swap the notifications
    // interleave: the first will disappear, the second will appear, the first did disappear, the
    // second did appear.
    EXPECT_EQ((std::vector<std::string>{kMoxelViewWillAppear, kMoxelViewDidAppear, kMoxelViewWillDisappear,
                                        kMoxelViewWillAppear, kMoxelViewDidDisappear, kMoxelViewDidAppear}),
              views.posted);
    EXPECT_EQ(4, views.controller.interfaceOrientation()) << "a fixed controller makes its orientation the application's";
}

TEST(MoxelView, LayoutWithUnchangedBoundsMarksNothingAndAChangedSizeMarksTheSurface)
{
    ViewHandlingFixture views;
    MoxelView view(ViewSize{1136, 640});
    // A layout at the size given to the constructor must not mark the surface; otherwise every
    // layout pass would cost a re-creation.
    view.layoutSubviews();
    EXPECT_FALSE(view.recreateRequested());
    view.setBounds(ViewSize{640, 1136});
    view.layoutSubviews();
    EXPECT_TRUE(view.recreateRequested());
    view.recreateGLESSurface();
    EXPECT_FALSE(view.recreateRequested()) << "every re-creation clears the mark, even before rendering starts";
}

TEST(MoxelView, ARotationTurnsTheContentOrientationByTheAngleBetweenTheTwo)
{
    ViewHandlingFixture views;
    MoxelView view(ViewSize{640, 1136});
    // An old orientation of 0 leaves no angle to turn by, so the new one is adopted directly. The
    // later calls turn the current content: 1 by a quarter to 3, then 3 by a half to 4.
    view.willRotateToOrientation(1, 0);
    EXPECT_EQ(1, view.contentOrientation()) << "from unknown the orientation is taken as it is";
    view.willRotateToOrientation(3, 1);
    EXPECT_EQ(3, view.contentOrientation());
    view.willRotateToOrientation(4, 3);
    EXPECT_EQ(4, view.contentOrientation()) << "a half turn";
}

TEST(MoxelView, TheSurfaceIsKeptOnlyWhileEverySettingStillMatches)
{
    // The sample count is compared only while this capability is on, so it must be set before the
    // rows that rely on it.
    SurfaceCapabilitiesGLES multisampling;
    multisampling.multisample = true;
    SetSurfaceCapabilitiesGLES(multisampling);
    MoxelDisplaySurfaceBase surface;
    surface.api = 3;
    surface.targetWidth = 1136;
    surface.targetHeight = 640;
    surface.sampleCount = 4;
    surface.sRGB = 1;
    // The order is samples, width, height, colour space, then depth. Each row below alters exactly
    // one of these, so a failure names the setting that was overlooked.
    const RenderingSurfaceParams same{4, 1136, 640, 1, 0, 0};
    EXPECT_TRUE(SurfaceMatchesParams(surface, same));
    const struct
    {
        const char* change;
        RenderingSurfaceParams wanted;
    } changes[] = {
        {"width", {4, 1000, 640, 1, 0, 0}},   {"height", {4, 1136, 600, 1, 0, 0}},
        {"samples", {2, 1136, 640, 1, 0, 0}}, {"colour space", {4, 1136, 640, 0, 0, 0}},
        {"depth", {4, 1136, 640, 1, 1, 0}},
    };
    for (const auto& c : changes)
        EXPECT_FALSE(SurfaceMatchesParams(surface, c.wanted)) << c.change;
    ResetSurfaceCapabilities();
    // Index 2 is the samples row, so the table's order matters here. It asks for 2 samples against
    // the surface's 4 and now matches, because the capability is gone.
    EXPECT_TRUE(SurfaceMatchesParams(surface, changes[2].wanted)) << "samples count only where the API multisamples";
}

TEST(MoxelRenderingView, TheLayerFollowsTheRenderingAPI)
{
    const struct
    {
        int api;
        MoxelLayerClass layer;
    } cases[] = {{2, MoxelLayerClass::kOpenGLES}, {3, MoxelLayerClass::kOpenGLES}, {4, MoxelLayerClass::kMetal},
                 {0, MoxelLayerClass::kNone}};
    for (const auto& c : cases)
    {
        // The choice is static state that layerClass() reads back, so each row replaces the one
        // before it. APIs 2 and 3 share a layer, and 0 selects none.
        MoxelRenderingView::InitializeForAPI(c.api);
        EXPECT_EQ(c.layer, MoxelRenderingView::layerClass()) << c.api;
    }
}
}  // namespace
