/*
 * Turns the interface to follow the device when the root controller permits it.
 * StartFollowingDeviceOrientation settles the starting orientations and registers the handlers,
 * which lead to AttemptRotationToDeviceOrientationNow. That informs the controller, records the
 * new orientation and has FitWindowToOrientation reshape the window. Starting needs an existing
 * window; without one it returns and registers nothing.
 */
#include "Classes/Shell/Views/DeviceRotation.h"

#include <utility>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Views/ScreenManagerIPhone.h"
#include "Classes/Shell/Views/ShellView.h"
#include "Platform/Host/DeviceOrientation.h"
#include "Platform/Host/HostBackend.h"
#include "Platform/Host/HostRunLoop.h"

namespace
{
constexpr double kRotationSeconds = 0.3;

// A square fits both portrait and landscape, and an orientation that is neither accepts any shape.
bool ShapeMatches(ViewSize size, int orientation)
{
    if (IsPortraitOrientation(orientation))
        return size.height >= size.width;
    if (IsLandscapeOrientation(orientation))
        return size.width >= size.height;
    return true;
}

void FollowDevice(int) { AttemptRotationToDeviceOrientationNow(); }
}  // namespace

void FitWindowToOrientation(ShellWindow& window, int orientation)
{
    ViewSize size = window.bounds();
    // Swapping only on a mismatch makes repeated calls harmless: 1024 × 768 becomes 768 × 1024 for
    // portrait and then stays so.
    if (!ShapeMatches(size, orientation))
    {
        std::swap(size.width, size.height);
        window.setBounds(size);
        if (HostBackend* backend = GetRunningHostBackend())
            backend->ResizeWindow(static_cast<int>(size.width), static_cast<int>(size.height));
    }
    const ShellViewController* root = window.rootViewController();
    if (root != nullptr && root->view() != nullptr)
        root->view()->setBounds(size);
}

void AttemptRotationToDeviceOrientationNow()
{
    const MoxelAppController* application = GetAppController();
    ShellWindow* window = application != nullptr ? application->window() : nullptr;
    ShellViewController* root = window != nullptr ? window->rootViewController() : nullptr;
    const int target = GetDeviceOrientation();
    const int current = GetSystemInterfaceOrientation();
    if (root == nullptr || !IsInterfaceOrientation(target) || target == current || !root->shouldAutorotate() ||
        (root->supportedInterfaceOrientations() & InterfaceOrientationMask(target)) == 0)
        return;
    // Compared after the transition call below; an unchanged count means the controller did not
    // pass the rotation on.
    const int before = root->systemRotationCalls();
    if (GetShellState().iOS8OrNewer)
    {
        // The controller is told the coming size while the window still has its old one.
        ViewSize size = window->bounds();
        if (!ShapeMatches(size, target))
            std::swap(size.width, size.height);
        TransitionCoordinator coordinator(RotationBetweenOrientations(current, target));
        root->viewWillTransitionToSize(size, &coordinator);
        // A handler that keeps the rotation from the system keeps the interface as it is.
        if (root->systemRotationCalls() == before)
            return;
        SetSystemInterfaceOrientation(target);
        FitWindowToOrientation(*window, target);
        // Completions run last, so they see the new orientation and bounds.
        coordinator.RunCompletions();
        return;
    }
    root->willRotateToInterfaceOrientation(target, kRotationSeconds);
    SetSystemInterfaceOrientation(target);
    FitWindowToOrientation(*window, target);
    // Receives the orientation being left, not the new one.
    root->didRotateFromInterfaceOrientation(current);
}

void StartFollowingDeviceOrientation()
{
    const MoxelAppController* application = GetAppController();
    const ShellWindow* window = application != nullptr ? application->window() : nullptr;
    if (window == nullptr)
        return;
    if (!IsInterfaceOrientation(GetDeviceOrientation()))
    {
        const ViewSize size = window->bounds();
        // A square window counts as portrait here.
        SetDeviceOrientation(size.width > size.height ? kOrientationLandscapeRight : kOrientationPortrait);
    }
    if (!IsInterfaceOrientation(GetSystemInterfaceOrientation()))
        SetSystemInterfaceOrientation(GetDeviceOrientation());
    // Registered after the starting orientations are set, so on the first call setting them can't
    // trigger a rotation through FollowDevice.
    SetDeviceOrientationHandler(&FollowDevice);
    SetAttemptRotationToDeviceOrientation(&AttemptRotationToDeviceOrientationNow);
}
