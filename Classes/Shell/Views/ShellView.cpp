/*
 * Keeps the two ends of the view tree in step and carries the base side of rotation. A view's
 * superview pointer and its entry in the parent's subview list change together, and neither end
 * owns the other. The interface orientation and the animation switch are globals shared by the
 * whole shell; a controller works out its own orientation from that global and its supported mask.
 */
#include "Classes/Shell/Views/ShellView.h"

#include <algorithm>

namespace
{
int g_SystemInterfaceOrientation = kOrientationUnknown;
bool g_ViewAnimationsEnabled = true;

// Falls back to portrait for a mask that names no orientation, so the caller gets a usable value
// even then.
int FirstOrientationOfMask(int mask)
{
    for (int orientation = kOrientationPortrait; orientation <= kOrientationLandscapeLeft; ++orientation)
        if ((mask & InterfaceOrientationMask(orientation)) != 0)
            return orientation;
    return kOrientationPortrait;
}
}  // namespace

ShellView::~ShellView()
{
    // Both links are cut by hand because they are raw pointers: the parent would keep a dangling
    // entry, and the children a dangling superview. The children themselves live on as views
    // without a parent.
    removeFromSuperview();
    for (ShellView* subview : m_Subviews)
        subview->m_Superview = nullptr;
}

void ShellView::addSubview(ShellView* view)
{
    if (view == nullptr || view == this)
        return;
    // Detaching first keeps a view from being listed twice. Adding a view again to the parent it
    // already has therefore just moves it to the front.
    view->removeFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void ShellView::removeFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<ShellView*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void ShellView::bringSubviewToFront(ShellView* view)
{
    const auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

void TransitionCoordinator::animateAlongsideTransition(const std::function<void()>& animation,
                                                       std::function<void()> completion)
{
    // The animation runs at once, inside this call; the completion waits for RunCompletions.
    if (animation)
        animation();
    if (completion)
        m_Completions.push_back(std::move(completion));
}

void TransitionCoordinator::RunCompletions()
{
    std::vector<std::function<void()>> completions;
    // The list is emptied before anything runs, so a completion may register another without
    // disturbing this loop. The new one waits for the next call.
    completions.swap(m_Completions);
    for (const std::function<void()>& completion : completions)
        completion();
}

ShellViewController::~ShellViewController() = default;

int ShellViewController::interfaceOrientation() const
{
    const int mask = supportedInterfaceOrientations();
    // A controller that supports landscape alone, asked while the system shows portrait, fails the
    // mask test and answers its first landscape orientation.
    if (IsInterfaceOrientation(g_SystemInterfaceOrientation) &&
        (mask & InterfaceOrientationMask(g_SystemInterfaceOrientation)) != 0)
        return g_SystemInterfaceOrientation;
    return FirstOrientationOfMask(mask);
}

void ShellViewController::viewWillTransitionToSize(ViewSize, TransitionCoordinator*) { ++m_SystemRotationCalls; }

void ShellViewController::willRotateToInterfaceOrientation(int, double) { ++m_SystemRotationCalls; }

void ShellViewController::didRotateFromInterfaceOrientation(int) { ++m_SystemRotationCalls; }

int GetSystemInterfaceOrientation() { return g_SystemInterfaceOrientation; }

void SetSystemInterfaceOrientation(int orientation) { g_SystemInterfaceOrientation = orientation; }

bool GetViewAnimationsEnabled() { return g_ViewAnimationsEnabled; }

void SetViewAnimationsEnabled(bool enabled) { g_ViewAnimationsEnabled = enabled; }
