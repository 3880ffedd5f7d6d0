/*
 * Tracks which keyboard delegate has the panel up and turns focus changes and view resizes into
 * the keyboard notifications that delegate expects. Two globals hold the state: the enabled switch
 * and a non-owning pointer to the focused delegate. A delegate must therefore report its end here,
 * or the pointer would dangle.
 */
#include "Classes/Shell/Keyboard/SystemKeyboardPanel.h"

#include <algorithm>

#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Classes/Shell/Views/GameViewSize.h"

namespace
{
// The phone keyboard's height in points, portrait and landscape.
constexpr float kPortraitPanelHeight = 216.0f;
constexpr float kLandscapePanelHeight = 162.0f;

bool g_Enabled = false;
// The delegate whose input view has the panel up; null while it is down.
KeyboardDelegate* g_Focused = nullptr;

Rectf GameViewPanelFrame()
{
    float width = 0.0f;
    float height = 0.0f;
    return GetGameViewSize(width, height) ? SystemKeyboardPanelFrame(width, height) : Rectf();
}
}  // namespace

void EnableSystemKeyboardPanel(bool enabled)
{
    g_Enabled = enabled;
    // Switching off drops the delegate without sending it a will-hide.
    if (!enabled)
        g_Focused = nullptr;
}

bool IsSystemKeyboardPanelEnabled() { return g_Enabled; }

Rectf SystemKeyboardPanelFrame(float viewWidth, float viewHeight)
{
    if (viewWidth <= 0.0f || viewHeight <= 0.0f)
        return Rectf();
    // A square view counts as portrait, and the panel is never taller than the view. A 320 by 568
    // view gives height 216 at y 352; a 200 by 100 view would take 162 but is cut to 100 at y 0.
    const float height = std::min(viewWidth > viewHeight ? kLandscapePanelHeight : kPortraitPanelHeight, viewHeight);
    return Rectf{0.0f, viewHeight - height, viewWidth, height};
}

void SystemKeyboardFocusChanged(KeyboardDelegate& keyboard, bool focused)
{
    if (!g_Enabled)
        return;
    if (focused)
    {
        // Set before notifying, so a resize arriving during the callback already finds the focused
        // delegate.
        g_Focused = &keyboard;
        const Rectf frame = GameViewPanelFrame();
        // The frame is a local, so the pointer is good just for the duration of the call.
        keyboard.keyboardDidShow(&frame);
        return;
    }
    // A late loss from a delegate that another has already replaced must not take the new one's
    // panel down.
    if (g_Focused != &keyboard)
        return;
    g_Focused = nullptr;
    keyboard.keyboardWillHide();
}

void SystemKeyboardDelegateEnded(const KeyboardDelegate& keyboard)
{
    if (g_Focused == &keyboard)
        g_Focused = nullptr;
}

void SystemKeyboardViewResized(float viewWidth, float viewHeight)
{
    if (!g_Enabled || g_Focused == nullptr)
        return;
    const Rectf frame = SystemKeyboardPanelFrame(viewWidth, viewHeight);
    g_Focused->keyboardDidChangeFrame(&frame);
}
