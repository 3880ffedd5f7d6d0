/*
 * Connects the system's appearance and rotation callbacks to the application, the view and the
 * keyboard. A flag fixed at construction picks one of two rotation routes: a single
 * size-transition callback, or a will-rotate and did-rotate pair. Both follow the same course: set
 * view animations, announce the change and start the keyboard's reorientation, then lay out the
 * view, report the end, finish the keyboard and turn animations back on.
 * SetWindowRootViewController sends the appearance callbacks itself when it swaps controllers.
 */
#include "Classes/Shell/Views/MoxelViewControllers.h"

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/PluginListeners.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Views/StatusBarSettings.h"

// Read once, so the shell state must know the system version before a controller is created; later
// changes to it have no effect on this object.
MoxelViewControllerBase::MoxelViewControllerBase() : m_SizeTransitionHandler(GetShellState().iOS8OrNewer) {}

bool MoxelViewControllerBase::prefersStatusBarHidden() const { return StatusBarHiddenSetting(); }

int MoxelViewControllerBase::preferredStatusBarStyle() const { return StatusBarStyleSetting(); }

void MoxelViewControllerBase::viewWillAppear(bool animated)
{
    ShellViewController::viewWillAppear(animated);
    PostMoxelNotification(kMoxelViewWillAppear);
}

void MoxelViewControllerBase::viewDidAppear(bool animated)
{
    ShellViewController::viewDidAppear(animated);
    PostMoxelNotification(kMoxelViewDidAppear);
}

void MoxelViewControllerBase::viewWillDisappear(bool animated)
{
    ShellViewController::viewWillDisappear(animated);
    PostMoxelNotification(kMoxelViewWillDisappear);
}

void MoxelViewControllerBase::viewDidDisappear(bool animated)
{
    ShellViewController::viewDidDisappear(animated);
    PostMoxelNotification(kMoxelViewDidDisappear);
}

void MoxelViewControllerBase::viewWillTransitionToSize(ViewSize size, TransitionCoordinator* coordinator)
{
    if (!m_SizeTransitionHandler)
    {
        ShellViewController::viewWillTransitionToSize(size, coordinator);
        return;
    }
    const int previous = interfaceOrientation();
    // The zero transform has a rotation of 0 degrees, so without a coordinator the orientation
    // comes out unchanged. A 90 degree transform takes 1 to 3.
    const AffineTransform target = coordinator != nullptr ? coordinator->targetTransform() : kZeroTransform;
    const int orientation = OrientationAfterTransform(previous, target);
    // A controller fixed to orientation 1 has mask 2, while orientation 3 is bit 8: no overlap, so
    // the handler leaves before animations, keyboard or application have been touched.
    if ((supportedInterfaceOrientations() & InterfaceOrientationMask(orientation)) == 0)
        return;
    MoxelAppController* application = GetAppController();
    // Animations stay on during the turn only if the engine wants the system's own rotation; the
    // finishing step switches them on again in either case.
    SetViewAnimationsEnabled(EngineUseOSAutorotation());
    KeyboardStartReorientation();
    if (application != nullptr)
        application->interfaceWillChangeOrientationTo(orientation);
    // Runs after the transition, when interfaceOrientation() may already give the new value, hence
    // the captured previous one. It holds plain pointers to the controller and the application, so
    // both must live until the coordinator has called it.
    const auto finish = [this, application, previous] {
        // Laid out first, so the view has taken its new size and marked its surface before the
        // application handles the end of the rotation.
        if (view() != nullptr)
            view()->layoutSubviews();
        if (application != nullptr)
            application->interfaceDidChangeOrientationFrom(previous);
        KeyboardFinishReorientation();
        SetViewAnimationsEnabled(true);
    };
    // Nothing is animated alongside the system's transition; the work is all in the completion
    // callback.
    if (coordinator != nullptr)
        coordinator->animateAlongsideTransition([] {}, finish);
    ShellViewController::viewWillTransitionToSize(size, coordinator);
}

void MoxelViewControllerBase::willRotateToInterfaceOrientation(int orientation, double duration)
{
    // With the size-transition handler in use, this and didRotateFromInterfaceOrientation just
    // forward to the base class, so one rotation is not announced twice.
    if (!m_SizeTransitionHandler)
    {
        SetViewAnimationsEnabled(EngineUseOSAutorotation());
        if (MoxelAppController* application = GetAppController())
            application->interfaceWillChangeOrientationTo(orientation);
        KeyboardStartReorientation();
        PostMoxelNotification(kMoxelInterfaceWillChangeOrientation);
    }
    ShellViewController::willRotateToInterfaceOrientation(orientation, duration);
}

void MoxelViewControllerBase::didRotateFromInterfaceOrientation(int fromOrientation)
{
    if (!m_SizeTransitionHandler)
    {
        // Same order as in the size-transition route: layout first, then the application, then the
        // keyboard, and animations last.
        if (view() != nullptr)
            view()->layoutSubviews();
        if (MoxelAppController* application = GetAppController())
            application->interfaceDidChangeOrientationFrom(fromOrientation);
        KeyboardFinishReorientation();
        SetViewAnimationsEnabled(true);
        PostMoxelNotification(kMoxelInterfaceDidChangeOrientation);
    }
    ShellViewController::didRotateFromInterfaceOrientation(fromOrientation);
}

int MoxelDefaultViewController::supportedInterfaceOrientations() const
{
    if (!EngineAutorotationRequested())
        ShellAssertionFailure("MoxelDefaultViewController should be used only if moxel is set to autorotate");
    int mask = 0;
    // Builds one bit per enabled orientation: with 1 and 3 enabled the mask is 2 + 8 = 10. None
    // enabled gives 0, which makes viewWillTransitionToSize turn down each change.
    for (int orientation = kOrientationPortrait; orientation <= kOrientationLandscapeLeft; ++orientation)
        if (EngineIsOrientationEnabled(orientation))
            mask |= InterfaceOrientationMask(orientation);
    return mask;
}

void MoxelFixedOrientationViewController::viewWillAppear(bool animated)
{
    // Done before the base class posts its notification, so listeners find the application's
    // orientation already updated.
    if (MoxelAppController* application = GetAppController())
        application->updateAppOrientation(m_Orientation);
    MoxelViewControllerBase::viewWillAppear(animated);
}

void SetWindowRootViewController(ShellWindow& window, ShellViewController* controller)
{
    ShellViewController* previous = window.rootViewController();
    // Setting the current root again sends no appearance messages.
    if (previous == controller)
        return;
    // Both "will" messages go out before the window switches and both "did" messages after it.
    // Either controller may be null, for a first root or for removing one. The old controller is
    // used again after the switch, so it must still be alive then.
    if (previous != nullptr)
        previous->viewWillDisappear(false);
    if (controller != nullptr)
        controller->viewWillAppear(false);
    window.setRootViewController(controller);
    if (previous != nullptr)
        previous->viewDidDisappear(false);
    if (controller != nullptr)
        controller->viewDidAppear(false);
}
