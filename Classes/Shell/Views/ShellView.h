// The small view system the shell's views and view controllers stand on in
// place of the phone's: views with bounds, a transform and subviews, the
// application window, view controllers with their appearance and rotation
// messages, and the transition coordinator of a size change. The "system"
// side of a rotation handler (what the phone's own class would do) is the
// base class's implementation; it counts its calls so callers can tell
// whether a handler passed a rotation on. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Classes/Shell/Views/OrientationMath.h"

struct ViewSize
{
    double width = 0.0;
    double height = 0.0;
};

// Flexible width and height.
constexpr int kViewAutoresizingFlexibleSize = 18;

class ShellView
{
public:
    ShellView() = default;
    explicit ShellView(ViewSize bounds) : m_Bounds(bounds) {}
    virtual ~ShellView();
    ShellView(const ShellView&) = delete;
    ShellView& operator=(const ShellView&) = delete;

    ViewSize bounds() const { return m_Bounds; }
    void setBounds(ViewSize bounds) { m_Bounds = bounds; }
    const AffineTransform& transform() const { return m_Transform; }
    void setTransform(const AffineTransform& transform) { m_Transform = transform; }
    double contentScaleFactor() const { return m_ContentScaleFactor; }
    void setContentScaleFactor(double scale) { m_ContentScaleFactor = scale; }
    int autoresizingMask() const { return m_AutoresizingMask; }
    void setAutoresizingMask(int mask) { m_AutoresizingMask = mask; }

    ShellView* superview() const { return m_Superview; }
    // Back to front.
    const std::vector<ShellView*>& subviews() const { return m_Subviews; }
    // Moves the view here (to the front) from wherever it was.
    void addSubview(ShellView* view);
    void removeFromSuperview();
    void bringSubviewToFront(ShellView* view);

    // The system lays out nothing of its own; subclasses extend it.
    virtual void layoutSubviews() {}
    // Subviews that answer it hear of every layout of the rendering view.
    virtual bool respondsToOnMoxelUpdateViewLayout() const { return false; }
    virtual void onMoxelUpdateViewLayout() {}

private:
    ViewSize m_Bounds;
    AffineTransform m_Transform = kIdentityTransform;
    double m_ContentScaleFactor = 1.0;
    int m_AutoresizingMask = 0;
    ShellView* m_Superview = nullptr;
    std::vector<ShellView*> m_Subviews;
};

class ShellViewController;

class ShellWindow : public ShellView
{
public:
    using ShellView::ShellView;

    ShellViewController* rootViewController() const { return m_RootViewController; }
    void setRootViewController(ShellViewController* controller) { m_RootViewController = controller; }
    bool isKeyAndVisible() const { return m_KeyAndVisible; }
    void makeKeyAndVisible() { m_KeyAndVisible = true; }

private:
    ShellViewController* m_RootViewController = nullptr;
    bool m_KeyAndVisible = false;
};

// What a size change hands its handler: the rotation it makes, and the
// completions the system runs once the change is done.
class TransitionCoordinator
{
public:
    explicit TransitionCoordinator(const AffineTransform& targetTransform) : m_Target(targetTransform) {}

    const AffineTransform& targetTransform() const { return m_Target; }
    // The animation runs along with the change; the completion after it.
    void animateAlongsideTransition(const std::function<void()>& animation, std::function<void()> completion);
    // The system finishing the change.
    void RunCompletions();

private:
    AffineTransform m_Target;
    std::vector<std::function<void()>> m_Completions;
};

class ShellViewController
{
public:
    ShellViewController() = default;
    virtual ~ShellViewController();
    ShellViewController(const ShellViewController&) = delete;
    ShellViewController& operator=(const ShellViewController&) = delete;

    ShellView* view() const { return m_View; }
    void setView(ShellView* view) { m_View = view; }
    bool wantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void setWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }

    virtual bool shouldAutorotate() const { return true; }
    virtual int supportedInterfaceOrientations() const { return kAllInterfaceOrientationsMask; }
    // The system's interface orientation when this controller supports it,
    // else the first orientation it supports.
    int interfaceOrientation() const;

    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}

    // Rotation messages; these implementations are the system's own.
    virtual void viewWillTransitionToSize(ViewSize size, TransitionCoordinator* coordinator);
    virtual void willRotateToInterfaceOrientation(int orientation, double duration);
    virtual void didRotateFromInterfaceOrientation(int fromOrientation);

    // How often the system's own rotation implementations ran.
    int systemRotationCalls() const { return m_SystemRotationCalls; }

private:
    ShellView* m_View = nullptr;
    bool m_WantsFullScreenLayout = false;
    int m_SystemRotationCalls = 0;
};

// The interface orientation the system shows (its status-bar orientation).
int GetSystemInterfaceOrientation();
void SetSystemInterfaceOrientation(int orientation);
// Whether view changes animate.
bool GetViewAnimationsEnabled();
void SetViewAnimationsEnabled(bool enabled);
