/*
 * Takes the application from launch to termination and keeps the engine in step with the host's
 * lifecycle events. Launch starts the engine without graphics and builds the views and the main
 * display; the first activation queues startMoxel, which starts graphics, loads the first scene
 * and creates the display link. After that, engineReady in the shared shell state lets resignation
 * pause the engine behind a snapshot view and activation resume it. System events for plugins
 * leave as notifications through PostToPlugins.
 */
#include "Classes/Shell/App/AppController.h"

#include <cstdio>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Input/MotionSensors.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Classes/Shell/Views/MoxelView.h"
#include "Classes/Shell/Views/MoxelViewControllers.h"
#include "Classes/Shell/Views/SnapshotView.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/StandardPaths.h"

const char* const kMoxelDidReceiveLocalNotification = "kMoxelDidReceiveLocalNotification";
const char* const kMoxelDidReceiveRemoteNotification = "kMoxelDidReceiveRemoteNotification";
const char* const kMoxelDidRegisterForRemoteNotificationsWithDeviceToken =
    "kMoxelDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kMoxelDidFailToRegisterForRemoteNotificationsWithError =
    "kMoxelDidFailToRegisterForRemoteNotificationsWithError";
const char* const kMoxelOnOpenURL = "kMoxelOnOpenURL";

namespace
{
MoxelAppController* g_AppController = nullptr;

// Background behaviours that pause the engine on resignation.
constexpr unsigned kBackgroundBehaviourSuspend = 0;
constexpr unsigned kBackgroundBehaviourExit = 1;

struct DeprecatedOverride
{
    const char* selector;
    const char* message;
};

constexpr DeprecatedOverride kDeprecatedOverrides[] = {
    {"createMoxelViewImpl", "createMoxelViewImpl is deprecated and will not be called. Override createMoxelView"},
    {"createViewHierarchyImpl",
     "createViewHierarchyImpl is deprecated and will not be called. Override willStartWithViewController"},
    {"createViewHierarchy", "createViewHierarchy is deprecated and will not be implemented. Use createUI"},
};
}  // namespace

MoxelAppController* GetAppController() { return g_AppController; }

void PostMoxelNotification(const char* name) { PostNotification(name, GetAppRootViewController(), nullptr); }

ShellViewController* GetAppRootViewController()
{
    return g_AppController != nullptr ? g_AppController->rootViewController() : nullptr;
}

MoxelView* GetAppMoxelView() { return g_AppController != nullptr ? g_AppController->moxelView() : nullptr; }

int MoxelCaptureAuthorization(int kind)
{
    constexpr int kNotAuthorised = 2;
    constexpr int kAuthorised = 1;
    if (kind != kCaptureVideo && kind != kCaptureAudio)
        return kNotAuthorised;
    return kAuthorised;
}

void WriteLifecycleLine(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so the line is not lost in the buffer if the process ends abruptly.
    std::fflush(stdout);
    RecordShellCall(line);
}

MoxelAppController::MoxelAppController() = default;

MoxelAppController::~MoxelAppController()
{
    // Only the instance that init() made current clears the shared pointer and handler; destroying
    // another one leaves them in place.
    if (g_AppController == this)
    {
        g_AppController = nullptr;
        SetLocalNotificationDeliveryHandler(nullptr);
    }
    ScheduleFrameTimer(nullptr);
    // A splash still showing lives in this window.
    HideActivityIndicator();
    HideSplashScreen();
}

void MoxelAppController::init()
{
    // Asked here and not in the constructor, where the virtual call would reach this class's own
    // version, which answers false for every selector.
    for (const DeprecatedOverride& deprecated : kDeprecatedOverrides)
        if (respondsToSelector(deprecated.selector))
            ShellAssertionFailure(deprecated.message);
    g_AppController = this;
    // The run loop delivers the local notifications that come due from its
    // first turn after launch, those that came due while the program was
    // not running first.
    SetLocalNotificationDeliveryHandler([](const DictionaryValue& notification) {
        // Looked up at delivery instead of capturing this, so a notification that comes after the
        // controller is gone is dropped.
        if (MoxelAppController* app = GetAppController())
            app->didReceiveLocalNotification(notification);
    });
}

bool MoxelAppController::respondsToSelector(const char*) const { return false; }

void MoxelAppController::DidFinishLaunching()
{
    applicationWillFinishLaunchingWithOptions(m_LaunchOptions);
    applicationDidFinishLaunchingWithOptions(m_LaunchOptions);
}

void MoxelAppController::HandleLifecycleEvent(HostLifecycleEvent event)
{
    switch (event)
    {
        case HostLifecycleEvent::kDidBecomeActive: applicationDidBecomeActive(); break;
        case HostLifecycleEvent::kWillResignActive: applicationWillResignActive(); break;
        case HostLifecycleEvent::kDidEnterBackground: applicationDidEnterBackground(); break;
        case HostLifecycleEvent::kWillEnterForeground: applicationWillEnterForeground(); break;
        case HostLifecycleEvent::kDidReceiveMemoryWarning: applicationDidReceiveMemoryWarning(); break;
        case HostLifecycleEvent::kWillTerminate: applicationWillTerminate(); break;
    }
}

bool MoxelAppController::applicationWillFinishLaunchingWithOptions(const LaunchOptions&) { return true; }

bool MoxelAppController::applicationDidFinishLaunchingWithOptions(const LaunchOptions&)
{
    WriteLifecycleLine("-> applicationDidFinishLaunching()");
    // A notification that launched the application is not posted to plugins.
    EngineStartNoGraphics(GetAppBundlePath().c_str());
    // The order matters: the view class is initialised for the API chosen here before
    // createViews() makes the view, and the main display is then built from that window and view.
    selectRenderingAPI();
    MoxelRenderingView::InitializeForAPI(renderingAPI());
    createViews();
    DisplayManagerInitialize();
    MainDisplayCreateWithWindowAndView();
    createUI();
    // Subclass hook that runs with the views built but before graphics start, since startMoxel()
    // waits for the first activation.
    preStartMoxel();
    KeyboardDelegateInitialize();
    return true;
}

void MoxelAppController::applicationDidBecomeActive()
{
    WriteLifecycleLine("-> applicationDidBecomeActive()");
    ShellState& state = GetShellState();
    RemoveSnapshotView();
    // Three cases: a ready engine resumes, the first activation queues the start, and an
    // activation between queueing and start does neither, because startRequested is already set.
    if (state.engineReady)
    {
        // Resignation may have skipped the pause, depending on the background setting; then there
        // is nothing to undo and no resume event is queued.
        if (EngineIsPaused())
        {
            EngineSetPaused(false);
            EngineQueueResumeEvent();
        }
        EngineSetFocus(true);
    }
    else if (!state.startRequested)
    {
        state.startRequested = true;
        // Queued rather than called, so this callback returns before graphics start and the first
        // scene loads.
        PostToMainQueue([this] { startMoxel(); });
    }
    state.didResignActive = false;
}

void MoxelAppController::startMoxel()
{
    RecordShellCall("startMoxel:");
    // A late call is reported and ignored, so graphics are not started twice and the first scene
    // is not loaded over a running game.
    if (GetShellState().engineReady)
    {
        ShellAssertionFailure("[MoxelAppController startMoxel:] called after Moxel has been initialized");
        return;
    }
    // Graphics come up before the display list and the scene. The display link is created after
    // both, so its ticks do not reach an engine without a scene.
    EngineStartGraphics();
    UpdateDisplayListInMoxel();
    EngineLoadFirstScene();
    showGameUI();
    createDisplayLink();
    EngineSetFocus(true);
}

void MoxelAppController::applicationWillResignActive()
{
    WriteLifecycleLine("-> applicationWillResignActive()");
    ShellState& state = GetShellState();
    if (state.engineReady)
    {
        FinishFullscreenMovie();
        EngineSetFocus(false);
        // Read as unsigned: negative settings skip the pause like any other value.
        const unsigned behaviour = static_cast<unsigned>(EngineBackgroundBehavior());
        // A setting of -1 reads as 4294967295, which is neither 0 nor 1: the engine loses focus
        // but keeps running, and no snapshot is made.
        if (behaviour == kBackgroundBehaviourSuspend || behaviour == kBackgroundBehaviourExit)
        {
            // The event is queued and one more frame is drawn while the engine still runs, so the
            // pause can be handled in that frame. The snapshot is taken last, because it copies
            // the last presented frame.
            EngineQueuePauseEvent();
            repaint();
            EngineSetPaused(true);
            m_SnapshotView = createSnapshotView();
            if (m_SnapshotView != nullptr && _window != nullptr)
                _window->addSubview(m_SnapshotView.get());
        }
    }
    state.didResignActive = true;
}

void MoxelAppController::RemoveSnapshotView()
{
    if (m_SnapshotView == nullptr)
        return;
    // The window was given a plain pointer, so the view leaves it before being destroyed.
    m_SnapshotView->removeFromSuperview();
    m_SnapshotView.reset();
    if (_window != nullptr && _rootView != nullptr)
        _window->bringSubviewToFront(_rootView);
}

void MoxelAppController::applicationDidEnterBackground() { WriteLifecycleLine("-> applicationDidEnterBackground()"); }

void MoxelAppController::applicationWillEnterForeground()
{
    WriteLifecycleLine("-> applicationWillEnterForeground()");
    if (GetShellState().engineReady)
        MoxelViewRecreateSurfaceIfNeeded();
}

void MoxelAppController::applicationDidReceiveMemoryWarning()
{
    WriteLifecycleLine("WARNING -> applicationDidReceiveMemoryWarning()");
}

void MoxelAppController::applicationWillTerminate()
{
    WriteLifecycleLine("-> applicationWillTerminate()");
    // Ticks stop before the shutdown, so no frame is asked of an engine already torn down.
    ScheduleFrameTimer(nullptr);
    EngineShutdown();
    StopMotionSensors();
}

void MoxelAppController::PostToPlugins(const char* name, const DictionaryValue* userInfo)
{
    // The notification's object is this controller, while PostMoxelNotification sends the root
    // view controller; observers that filter by object must tell them apart.
    PostNotification(name, this, userInfo);
}

void MoxelAppController::didReceiveLocalNotification(const DictionaryValue& notification)
{
    PostToPlugins(kMoxelDidReceiveLocalNotification, &notification);
}

void MoxelAppController::didReceiveRemoteNotification(const DictionaryValue& notification)
{
    PostToPlugins(kMoxelDidReceiveRemoteNotification, &notification);
}

void MoxelAppController::didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& token)
{
    // The payload is the bare token data, not a dictionary with named entries as in openURL.
    const DictionaryValue data = DictionaryValue::Data(token);
    PostToPlugins(kMoxelDidRegisterForRemoteNotificationsWithDeviceToken, &data);
}

void MoxelAppController::didFailToRegisterForRemoteNotificationsWithError(const DictionaryValue& error)
{
    PostToPlugins(kMoxelDidFailToRegisterForRemoteNotificationsWithError, &error);
}

bool MoxelAppController::openURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                                 const std::optional<DictionaryValue>& annotation)
{
    DictionaryValue userInfo = DictionaryValue::Dictionary();
    userInfo.Set("url", DictionaryValue::String(url));
    // A missing source or annotation leaves its key out, so observers must test for the key.
    if (sourceApplication)
        userInfo.Set("sourceApplication", DictionaryValue::String(*sourceApplication));
    if (annotation)
        userInfo.Set("annotation", *annotation);
    PostToPlugins(kMoxelOnOpenURL, &userInfo);
    // Answers true whether or not an observer used the URL.
    return true;
}
