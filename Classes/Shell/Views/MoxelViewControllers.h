// The view controllers of the rendering view: a base that posts the
// appearance notifications and carries the rotation handlers, the
// autorotating controller, and four controllers fixed to one orientation
// each. Main thread only.
#pragma once

#include "Classes/Shell/Views/ShellView.h"

class MoxelViewControllerBase : public ShellViewController
{
public:
    // Installs the rotation handlers: from the 8.0 system version the
    // size-transition handler alone, before it the will- and did-rotate ones.
    MoxelViewControllerBase();

    bool shouldAutorotate() const override { return true; }
    bool prefersStatusBarHidden() const;
    int preferredStatusBarStyle() const;

    // Each posts its kMoxelView* notification after the system's part.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void viewWillTransitionToSize(ViewSize size, TransitionCoordinator* coordinator) override;
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

protected:
    bool sizeTransitionHandlerInstalled() const { return m_SizeTransitionHandler; }

private:
    bool m_SizeTransitionHandler = false;
};

// Follows the device within the orientations enabled for automatic rotation.
class MoxelDefaultViewController : public MoxelViewControllerBase
{
public:
    // Fails its assertion when the engine does not ask for automatic rotation.
    int supportedInterfaceOrientations() const override;
};

// Shows one orientation only and makes it the application's on appearing.
class MoxelFixedOrientationViewController : public MoxelViewControllerBase
{
public:
    explicit MoxelFixedOrientationViewController(int orientation) : m_Orientation(orientation) {}
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask(m_Orientation); }
    void viewWillAppear(bool animated) override;
    int fixedOrientation() const { return m_Orientation; }

private:
    int m_Orientation;
};

class MoxelPortraitOnlyViewController : public MoxelFixedOrientationViewController
{
public:
    MoxelPortraitOnlyViewController() : MoxelFixedOrientationViewController(kOrientationPortrait) {}
};

class MoxelPortraitUpsideDownOnlyViewController : public MoxelFixedOrientationViewController
{
public:
    MoxelPortraitUpsideDownOnlyViewController() : MoxelFixedOrientationViewController(kOrientationPortraitUpsideDown) {}
};

class MoxelLandscapeRightOnlyViewController : public MoxelFixedOrientationViewController
{
public:
    MoxelLandscapeRightOnlyViewController() : MoxelFixedOrientationViewController(kOrientationLandscapeRight) {}
};

class MoxelLandscapeLeftOnlyViewController : public MoxelFixedOrientationViewController
{
public:
    MoxelLandscapeLeftOnlyViewController() : MoxelFixedOrientationViewController(kOrientationLandscapeLeft) {}
};

// Makes the controller the window's root with the system's appearance
// messages: the old root's view disappears, the new one's appears.
void SetWindowRootViewController(ShellWindow& window, ShellViewController* controller);
