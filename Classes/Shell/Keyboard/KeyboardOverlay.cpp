/*
 * Turns the delegate's state into rectangles and decides which touches are the keyboard's.
 * LayOutKeyboardOverlay works the layout out afresh on each call. RouteTouchesToKeyboard tests new
 * touches against it, remembers those it takes in a file-level map until they end, and points
 * their view at the toolbar, by which IsKeyboardTouch knows them later. Where a touch began
 * decides its owner: one that slides off the keyboard stays with it, and one that slides onto it
 * stays with the game.
 */
#include "Classes/Shell/Keyboard/KeyboardOverlay.h"

#include <algorithm>
#include <map>

#include "Classes/Shell/Keyboard/KeyboardDelegate.h"

namespace
{
// kNone still marks a touch the keyboard holds; it only began away from both buttons.
enum class BarButton
{
    kNone,
    kDone,
    kCancel,
};

// Touches that began on the keyboard, by identity, until they end.
std::map<uint64_t, BarButton> g_KeyboardTouches;

bool IsShown(const Rectf& rect) { return rect.width > 0.0f && rect.height > 0.0f; }

// Done then Cancel at the bar's right end.
void PlaceButtons(KeyboardOverlayLayout& layout)
{
    // On a bar 480 wide Done spans 326 to 403 and Cancel 403 to 480. A bar narrower than two full
    // buttons is split in half, so Done never starts left of it.
    const float width = std::min(kKeyboardBarButtonWidth, layout.bar.width / 2.0f);
    const float right = layout.bar.x + layout.bar.width;
    layout.done = Rectf{right - 2.0f * width, layout.bar.y, width, layout.bar.height};
    layout.cancel = Rectf{right - width, layout.bar.y, width, layout.bar.height};
}

BarButton ButtonAt(const KeyboardOverlayLayout& layout, float x, float y)
{
    if (RectContains(layout.done, x, y))
        return BarButton::kDone;
    if (RectContains(layout.cancel, x, y))
        return BarButton::kCancel;
    return BarButton::kNone;
}

bool IsOnKeyboard(const KeyboardOverlayLayout& layout, float x, float y)
{
    return RectContains(layout.panel, x, y) || RectContains(layout.bar, x, y) || RectContains(layout.textView, x, y);
}
}  // namespace

bool RectContains(const Rectf& rect, float x, float y)
{
    // The right and bottom edges are outside, so a point on the edge shared by Done and Cancel
    // hits Cancel alone. An empty rectangle contains no point.
    return IsShown(rect) && x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

KeyboardOverlayLayout LayOutKeyboardOverlay(const KeyboardDelegate* keyboard)
{
    KeyboardOverlayLayout layout;
    // Focus alone is not enough: until the system keyboard has reported a frame there is no panel
    // to lay out.
    if (keyboard == nullptr || keyboard->inputView() == nullptr || !keyboard->inputView()->firstResponder ||
        !IsShown(keyboard->keyboardFrame()))
        return layout;
    layout.visible = true;
    layout.panel = keyboard->keyboardFrame();
    const KeyboardControl* edit = keyboard->editView();
    if (keyboard->multiline())
    {
        const KeyboardControl& view = keyboard->textView();
        if (edit == &view && !view.hidden)
        {
            layout.textView = view.frame;
            layout.input = &view;
        }
        // The bar rides on the keyboard, so it is part of the panel's rectangle.
        if (view.inputAccessoryView != nullptr && !keyboard->inputHidden())
        {
            layout.bar = Rectf{layout.panel.x, layout.panel.y, layout.panel.width,
                               std::min(kKeyboardAccessoryBarHeight, layout.panel.height)};
            PlaceButtons(layout);
        }
        return layout;
    }
    const KeyboardControl& toolbar = keyboard->toolbar();
    if (edit != &toolbar || toolbar.hidden)
        return layout;
    layout.bar = toolbar.frame;
    PlaceButtons(layout);
    const KeyboardControl& field = keyboard->textField();
    if (!field.hidden)
    {
        // The field keeps its height, centred on the bar, and stops short of the buttons.
        const float width = std::min(field.frame.width, layout.done.x - layout.bar.x) - 2.0f * kKeyboardFieldMargin;
        // On a bar 480 wide with a field of 326 by 30, this gives x = 8, a width of 326 - 16 = 310
        // and a top 9 points below the bar's.
        layout.field = Rectf{layout.bar.x + kKeyboardFieldMargin,
                             layout.bar.y + (layout.bar.height - field.frame.height) / 2.0f, std::max(0.0f, width),
                             field.frame.height};
        layout.input = &field;
    }
    return layout;
}

HostTouchEvent RouteTouchesToKeyboard(const HostTouchEvent& event, std::vector<HostTouch>& storage)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr)
    {
        // Touches held for a destroyed keyboard must not be claimed by the next one.
        g_KeyboardTouches.clear();
        return event;
    }
    const KeyboardOverlayLayout layout = LayOutKeyboardOverlay(keyboard);
    // Held touches keep the routing going after the keyboard closes; otherwise a second finger
    // still resting there would turn into a game touch halfway through.
    if (!layout.visible && g_KeyboardTouches.empty())
        return event;
    // The changes go into this copy and leave the caller's array alone. The returned event points
    // into `storage`, which therefore has to outlive it and keep its size.
    storage.assign(event.touches, event.touches + event.touchCount);
    HostTouchEvent routed = event;
    routed.touches = storage.data();
    // The first press ends the keyboard; the layout it was pressed on is gone.
    bool pressedOne = false;
    for (HostTouch& touch : storage)
    {
        const auto x = static_cast<float>(touch.inGameView.x);
        const auto y = static_cast<float>(touch.inGameView.y);
        auto held = g_KeyboardTouches.find(touch.identity);
        if (held == g_KeyboardTouches.end())
        {
            if (touch.phase != kHostTouchBegan || !layout.visible || !IsOnKeyboard(layout, x, y))
                continue;
            held = g_KeyboardTouches.emplace(touch.identity, ButtonAt(layout, x, y)).first;
        }
        // Set before the phase is looked at, so the final event of a touch goes to the toolbar as
        // well.
        touch.view = &keyboard->toolbar();
        if (!IsHostTouchOver(touch.phase))
            continue;
        // Copied out first, because erasing the entry invalidates `held`.
        const BarButton pressed = held->second;
        g_KeyboardTouches.erase(held);
        // A button fires when the finger lifts over the button it went down on.
        if (pressedOne || touch.phase != kHostTouchEnded || !layout.visible || pressed == BarButton::kNone ||
            pressed != ButtonAt(layout, x, y))
            continue;
        pressedOne = true;
        if (pressed == BarButton::kDone)
            keyboard->textInputDone();
        else
            keyboard->textInputCancel();
    }
    return routed;
}

bool IsKeyboardTouch(const HostTouch& touch)
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && touch.view == &keyboard->toolbar();
}

void ResetKeyboardTouches() { g_KeyboardTouches.clear(); }
