// MoxelAppController: the application delegate. It brings the process from
// launch to the first rendered frame in a fixed order, reacts to the
// lifecycle events the host reports, turns system events that plugins care
// about into notifications, and (AppControllerRendering.cpp) chooses the
// rendering API and drives one engine frame per frame-timer tick.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host/DictionaryValue.h"
#include "Platform/Host/HostRunLoop.h"

class MoxelView;
class MoxelViewControllerBase;
class RenderPluginDelegate;
class ShellView;
class ShellViewController;
class ShellWindow;
struct SnapshotView;

class FrameTimer;

// What the system hands over with the launch.
struct LaunchOptions
{
    std::optional<DictionaryValue> localNotification;
    std::optional<DictionaryValue> remoteNotification;
};

extern const char* const kMoxelDidReceiveLocalNotification;
extern const char* const kMoxelDidReceiveRemoteNotification;
extern const char* const kMoxelDidRegisterForRemoteNotificationsWithDeviceToken;
extern const char* const kMoxelDidFailToRegisterForRemoteNotificationsWithError;
extern const char* const kMoxelOnOpenURL;

class MoxelAppController : public HostApplicationDelegate
{
public:
    // Interface orientations the window supports: all four.
    static constexpr int kAllOrientationsMask = 30;

    MoxelAppController();
    ~MoxelAppController() override;
    MoxelAppController(const MoxelAppController&) = delete;
    MoxelAppController& operator=(const MoxelAppController&) = delete;

    // After construction: fails an assertion when a subclass still answers a
    // creation method that is no longer called. Makes this the application's delegate.
    void init();
    // A subclass answers true for the selectors it implements.
    virtual bool respondsToSelector(const char* selector) const;

    // Lifecycle.
    bool applicationWillFinishLaunchingWithOptions(const LaunchOptions& options);
    bool applicationDidFinishLaunchingWithOptions(const LaunchOptions& options);
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidReceiveMemoryWarning();
    void applicationWillTerminate();
    int supportedInterfaceOrientationsForWindow() const { return kAllOrientationsMask; }
    void startMoxel();

    // System events for plugins.
    void didReceiveLocalNotification(const DictionaryValue& notification);
    void didReceiveRemoteNotification(const DictionaryValue& notification);
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& token);
    void didFailToRegisterForRemoteNotificationsWithError(const DictionaryValue& error);
    // The URL is untrusted text: it travels in the notification as data only.
    bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                 const std::optional<DictionaryValue>& annotation);

    // Rendering (AppControllerRendering.cpp).
    void selectRenderingAPI();
    int renderingAPI() const;
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void RenderMainDisplayFrame();
    void callbackGfxInited();
    void callbackPresent();
    void callbackFramerateChange(int targetRate);
    bool paused() const;
    void setPaused(bool paused);
    FrameTimer* GetDisplayLink() const { return m_DisplayLink.get(); }

    // Views and view controllers (ViewHandling.cpp).
    // The window with the main screen's bounds, then the rendering view (createMoxelView).
    void createViews();
    virtual std::unique_ptr<MoxelView> createMoxelView();
    MoxelViewControllerBase* createAutorotatingMoxelViewController();
    // 1-4; any other code fails its assertion and answers null.
    MoxelViewControllerBase* createMoxelViewControllerForOrientation(int orientation);
    // The kept controller of the code, made when missing; 0 fails its assertion.
    MoxelViewControllerBase* createRootViewControllerForOrientation(int orientation);
    // The autorotating controller when the engine asks for automatic
    // rotation, else the one of the requested orientation.
    MoxelViewControllerBase* createRootViewController();
    virtual void willStartWithViewController(ShellViewController* controller);
    virtual void willTransitionToViewController(ShellViewController* toController,
                                                ShellViewController* fromController);
    void transitionToViewController(ShellViewController* controller);
    void updateAppOrientation(int orientation);
    void interfaceWillChangeOrientationTo(int orientation);
    void interfaceDidChangeOrientationFrom(int orientation);
    virtual void createUI();
    virtual void showGameUI();
    // A copy of the last presented frame; null when there is none.
    virtual std::unique_ptr<SnapshotView> createSnapshotView();
    virtual void checkOrientationRequest();
    void orientInterface(int orientation);
    void orientMoxel(int engineOrientation);
    // The rendering view makes its surfaces again.
    void recreateGLESSurface();

    MoxelView* moxelView() const { return _moxelView.get(); }
    ShellWindow* window() const { return _window.get(); }
    ShellView* rootView() const { return _rootView; }
    ShellViewController* rootViewController() const { return _rootController; }
    int interfaceOrientation() const { return static_cast<int>(_curOrientation); }

    // Empty hooks for subclasses.
    virtual void preStartMoxel() {}
    virtual void shouldAttachRenderDelegate() {}

    void SetRenderDelegate(RenderPluginDelegate* delegate) { m_RenderDelegate = delegate; }
    RenderPluginDelegate* GetRenderDelegate() const { return m_RenderDelegate; }
    const SnapshotView* GetSnapshotView() const { return m_SnapshotView.get(); }

    // HostApplicationDelegate.
    void DidFinishLaunching() override;
    void HandleLifecycleEvent(HostLifecycleEvent event) override;

    void SetLaunchOptions(const LaunchOptions& options) { m_LaunchOptions = options; }

private:
    void PostToPlugins(const char* name, const DictionaryValue* userInfo);

    void InstallRootViewController();
    void RemoveSnapshotView();

    std::unique_ptr<FrameTimer> m_DisplayLink;
    std::unique_ptr<SnapshotView> m_SnapshotView;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    bool m_RenderingAPISelected = false;
    LaunchOptions m_LaunchOptions;

    static constexpr int kViewControllerSlots = 5;
    std::unique_ptr<ShellWindow> _window;
    std::unique_ptr<MoxelView> _moxelView;
    ShellView* _rootView = nullptr;
    ShellViewController* _rootController = nullptr;
    // Entry 0 the autorotating controller, 1-4 the fixed ones; kept once made.
    std::unique_ptr<MoxelViewControllerBase> _viewControllerForOrientation[kViewControllerSlots];
    int64_t _curOrientation = 0;
};

// The application delegate, or null before init.
MoxelAppController* GetAppController();

// Shell functions for other parts of the shell.
// Posts the named notification with the root view controller as object and no user info.
void PostMoxelNotification(const char* name);
// The root view controller; none until views exist.
ShellViewController* GetAppRootViewController();
// The rendering view; none until views exist.
MoxelView* GetAppMoxelView();
// Capture kinds: 1 video, 2 audio.
enum CaptureKind
{
    kCaptureVideo = 1,
    kCaptureAudio = 2,
};
// 2 for an unknown kind; 1 (authorised) otherwise, since this system has no
// authorisation to report.
int MoxelCaptureAuthorization(int kind);
// The line an operation writes to standard output, with its newline.
void WriteLifecycleLine(const char* line);
