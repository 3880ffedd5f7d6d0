// The application delegate's views and view controllers: the rendering view,
// the root view controllers it keeps per orientation, the swap between them,
// the start and end of the splash, and the orientation the engine requests.
#include "Classes/Shell/App/AppController.h"

#include "Classes/Shell/App/HeadlessFrames.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Classes/Shell/Views/DeviceRotation.h"
#include "Classes/Shell/Views/MoxelView.h"
#include "Classes/Shell/Views/MoxelViewControllers.h"
#include "Classes/Shell/Views/ScreenManagerIPhone.h"
#include "Classes/Shell/Views/SnapshotView.h"
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/HostScreens.h"

namespace
{
// Slot 0 of _viewControllerForOrientation holds the autorotating controller; the fixed ones sit at
// the index of their orientation value.
constexpr int kAutorotatingSlot = 0;
constexpr int kNoActivityIndicator = -1;

// A missing or non-numeric setting gives -1, and createUI shows an indicator for styles from 0 up.
// A fraction is cut off, so 1.9 counts as 1.
int ActivityIndicatorStyleSetting()
{
    const DictionaryValue* style = GetBundleInfo().Find("Moxel_LoadingActivityIndicatorStyle");
    if (style == nullptr || style->GetKind() != DictionaryValue::Kind::kNumber)
        return kNoActivityIndicator;
    return static_cast<int>(style->GetNumber());
}
}  // namespace

std::unique_ptr<MoxelView> MoxelAppController::createMoxelView()
{
    RecordShellCall("createMoxelView");
    return MoxelView::initFromMainScreen();
}

MoxelViewControllerBase* MoxelAppController::createAutorotatingMoxelViewController()
{
    // The slot owns the controller, and filling it destroys the one it held.
    // createRootViewController therefore comes here just when the slot is empty; the pointer
    // handed back is borrowed.
    _viewControllerForOrientation[kAutorotatingSlot] = std::make_unique<MoxelDefaultViewController>();
    return _viewControllerForOrientation[kAutorotatingSlot].get();
}

MoxelViewControllerBase* MoxelAppController::createMoxelViewControllerForOrientation(int orientation)
{
    std::unique_ptr<MoxelViewControllerBase> controller;
    switch (orientation)
    {
        case kOrientationPortrait: controller = std::make_unique<MoxelPortraitOnlyViewController>(); break;
        case kOrientationPortraitUpsideDown:
            controller = std::make_unique<MoxelPortraitUpsideDownOnlyViewController>();
            break;
        case kOrientationLandscapeRight: controller = std::make_unique<MoxelLandscapeRightOnlyViewController>(); break;
        case kOrientationLandscapeLeft: controller = std::make_unique<MoxelLandscapeLeftOnlyViewController>(); break;
        // Returning here keeps a bad value from being used as an index into the slots below.
        default: ShellAssertionFailure("bad UIInterfaceOrientation provided"); return nullptr;
    }
    _viewControllerForOrientation[orientation] = std::move(controller);
    return _viewControllerForOrientation[orientation].get();
}

MoxelViewControllerBase* MoxelAppController::createRootViewControllerForOrientation(int orientation)
{
    if (!IsInterfaceOrientation(orientation))
    {
        ShellAssertionFailure("Bad UIInterfaceOrientation provided");
        return nullptr;
    }
    // A controller made earlier for this orientation is used again, so pointers to it, such as
    // _rootController, stay valid when the interface turns back.
    if (MoxelViewControllerBase* kept = _viewControllerForOrientation[orientation].get())
        return kept;
    return createMoxelViewControllerForOrientation(orientation);
}

MoxelViewControllerBase* MoxelAppController::createRootViewController()
{
    MoxelViewControllerBase* controller = nullptr;
    if (EngineAutorotationRequested())
    {
        controller = _viewControllerForOrientation[kAutorotatingSlot].get();
        if (controller == nullptr)
            controller = createAutorotatingMoxelViewController();
    }
    else
        controller = createRootViewControllerForOrientation(EngineRequestedOrientation());
    // Applies on the first pass, while no orientation has been set: the app adopts what the new
    // controller shows. Later calls leave the current orientation to orientInterface. The update
    // goes through _moxelView, so the view must exist by now.
    if (_curOrientation == kOrientationUnknown && controller != nullptr)
        updateAppOrientation(controller->interfaceOrientation());
    return controller;
}

void MoxelAppController::willStartWithViewController(ShellViewController* controller)
{
    HostScreen screen;
    FindHostScreen(kMainHostScreen, screen);
    _moxelView->setContentScaleFactor(screen.scale);
    _moxelView->setAutoresizingMask(kViewAutoresizingFlexibleSize);
    // The root view is set even when there is no controller, which lets createUI check the two
    // separately.
    _rootView = _moxelView.get();
    if (controller == nullptr)
        return;
    controller->setView(_rootView);
    controller->setWantsFullScreenLayout(true);
}

void MoxelAppController::willTransitionToViewController(ShellViewController* toController,
                                                        ShellViewController* fromController)
{
    // The old controller lets go before the new one takes the view. The order matters when both
    // are the same controller: it still ends up holding the view.
    if (fromController != nullptr)
        fromController->setView(nullptr);
    if (toController != nullptr)
        toController->setView(_rootView);
}

void MoxelAppController::transitionToViewController(ShellViewController* controller)
{
    willTransitionToViewController(controller, _rootController);
    // Must be set before InstallRootViewController, which reads it. Layout comes last, when the
    // window already has the shape of the new orientation.
    _rootController = controller;
    InstallRootViewController();
    if (_rootView != nullptr)
        _rootView->layoutSubviews();
}

void MoxelAppController::updateAppOrientation(int orientation)
{
    _curOrientation = orientation;
    // Unknown as the previous orientation tells the view that there is none to turn from.
    _moxelView->willRotateToOrientation(orientation, kOrientationUnknown);
    _moxelView->didRotate();
}

void MoxelAppController::interfaceWillChangeOrientationTo(int orientation)
{
    // The previous value is saved before it is overwritten, since the view is told both.
    const int previous = static_cast<int>(_curOrientation);
    _curOrientation = orientation;
    _moxelView->willRotateToOrientation(orientation, previous);
}

void MoxelAppController::interfaceDidChangeOrientationFrom(int) { _moxelView->didRotate(); }

std::unique_ptr<SnapshotView> MoxelAppController::createSnapshotView()
{
    RecordShellCall("createSnapshotView");
    if (_rootView == nullptr)
        return nullptr;
    return SnapshotMainDisplay(*_rootView);
}

void MoxelAppController::createUI()
{
    RecordShellCall("createUI");
    if (_moxelView == nullptr)
        ShellAssertionFailure("_moxelView should be inited at this point");
    if (_window == nullptr)
        ShellAssertionFailure("_window should be inited at this point");
    // The checks above report but may return, so this guard keeps the code below from using a
    // missing view or window.
    if (_moxelView == nullptr || _window == nullptr)
        return;
    StartFollowingDeviceOrientation();
    // Choosing the controller comes first because the next call hands it the root view. The view
    // is not put into the window here; showGameUI does that once the splash is gone.
    _rootController = createRootViewController();
    willStartWithViewController(_rootController);
    if (_rootView == nullptr)
        ShellAssertionFailure("_rootView  should be inited at this point");
    if (_rootController == nullptr)
        ShellAssertionFailure("_rootController should be inited at this point");
    _window->makeKeyAndVisible();
    // Animations stay off from here until the end of showGameUI, so the changes made during
    // startup do not animate.
    SetViewAnimationsEnabled(false);
    ShowSplashScreen(*_window);
    const int style = ActivityIndicatorStyleSetting();
    if (style >= 0)
        ShowActivityIndicator(SplashScreen::Instance(), style);
}

void MoxelAppController::showGameUI()
{
    RecordShellCall("showGameUI");
    // Has to come before the splash is hidden, while there is still a splash to write.
    WriteSplashFrameIfRequested();
    HideActivityIndicator();
    HideSplashScreen();
    if (_moxelView != nullptr)
        _moxelView->recreateGLESSurface();
    if (_window != nullptr && _rootView != nullptr)
    {
        _window->addSubview(_rootView);
        InstallRootViewController();
        // The root view goes on top of whatever else the window already holds.
        _window->bringSubviewToFront(_rootView);
    }
    ShellState& state = GetShellState();
    state.engineReady = true;
    // A first frame that is not shown, then one repaint that is.
    state.skipPresent = true;
    // While the engine is paused the hidden frame is left out, but the repaint below is still
    // asked for. The skip flag must be cleared before that repaint, or its frame would be held
    // back as well.
    if (!EngineIsPaused())
        RenderMainDisplayFrame();
    state.skipPresent = false;
    repaint();
    SetViewAnimationsEnabled(true);
}

void MoxelAppController::checkOrientationRequest()
{
    RecordShellCall("checkOrientationRequest");
    if (_window == nullptr || _moxelView == nullptr)
        return;
    if (EngineAutorotationRequested())
    {
        // The autorotating controller is already the root, so there is nothing to swap. The null
        // test matters because an empty slot and a missing root would otherwise compare equal.
        if (_rootController == _viewControllerForOrientation[kAutorotatingSlot].get() && _rootController != nullptr)
            return;
        transitionToViewController(createRootViewController());
        // Comes after the swap, so that the attempt meets a root controller that autorotates.
        AttemptRotationToDeviceOrientation();
        return;
    }
    // Nothing requested yet: nothing to apply.
    if (EngineRequestedOrientation() == kOrientationUnknown)
        return;
    orientMoxel(EngineRequestedOrientation());
}

void MoxelAppController::orientMoxel(int engineOrientation) { orientInterface(ConvertToSystemOrientation(engineOrientation)); }

void MoxelAppController::orientInterface(int orientation)
{
    // An autorotating root may already show the requested orientation, say landscape left, when
    // the engine asks for that one fixed. The orientation is equal, yet the controller must still
    // be swapped for the fixed one, so the early return leaves this case out.
    const bool autorotatingRoot =
        _rootController != nullptr && _rootController == _viewControllerForOrientation[kAutorotatingSlot].get();
    if (orientation == _curOrientation && !autorotatingRoot)
        return;
    // Rendering is finished before the view and its controller change under it. Until showGameUI
    // sets engineReady this step is left out.
    if (GetShellState().engineReady)
        EngineFinishRendering();
    KeyboardStartReorientation();
    // Read before the next call overwrites _curOrientation; the closing message needs the old
    // value. The controller swap lies between the will and did messages, and the keyboard calls
    // enclose all three.
    const int previous = static_cast<int>(_curOrientation);
    interfaceWillChangeOrientationTo(orientation);
    transitionToViewController(createRootViewControllerForOrientation(orientation));
    interfaceDidChangeOrientationFrom(previous);
    // The swap has already set this from the new controller's own answer; setting it again makes
    // the requested orientation the final one.
    SetSystemInterfaceOrientation(orientation);
    KeyboardFinishReorientation();
}

void MoxelAppController::recreateGLESSurface()
{
    if (_moxelView != nullptr)
        _moxelView->recreateGLESSurface();
}

void MoxelAppController::InstallRootViewController()
{
    // A null root is still passed on to the window, but then orientation and window shape stay as
    // they were.
    SetWindowRootViewController(*_window, _rootController);
    if (_rootController == nullptr)
        return;
    // The interface takes the orientation the new root shows, and the window its shape.
    SetSystemInterfaceOrientation(_rootController->interfaceOrientation());
    FitWindowToOrientation(*_window, GetSystemInterfaceOrientation());
}

void MoxelAppController::createViews()
{
    // Runs before the lookup because the window takes its size from the screen found there.
    // createUI expects both the window and the view made here.
    SetMainHostScreenFromViewSize();
    HostScreen screen;
    FindHostScreen(kMainHostScreen, screen);
    _window = std::make_unique<ShellWindow>(ViewSize{screen.width, screen.height});
    _moxelView = createMoxelView();
}
