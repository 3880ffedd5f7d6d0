// Where the on-screen keyboard shows over the game in a window or headless
// frame: the system keyboard's panel, the toolbar with its field (or the
// multi-line text view and the bar over the panel) and the Done and Cancel
// buttons, in game-view points. The drawing and the touch routing both read
// this one layout, so a tap lands on the button that is drawn there. Touches
// that start on any of it are the keyboard's, never the game's; a lift over
// the button it started on presses Done or Cancel. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/Shell/Keyboard/KeyboardControls.h"
#include "Platform/Host/HostTouch.h"

class KeyboardDelegate;

// Done and Cancel each take this width of the bar's right end.
constexpr float kKeyboardBarButtonWidth = 77.0f;
// The bar the text view's Done and Cancel sit on, at the panel's top.
constexpr float kKeyboardAccessoryBarHeight = 48.0f;
// Room between the bar's left edge and the field.
constexpr float kKeyboardFieldMargin = 8.0f;

struct KeyboardOverlayLayout
{
    // False while the keyboard is down: nothing is drawn or taken.
    bool visible = false;
    Rectf panel;
    // Empty rectangles are not shown.
    Rectf bar;
    Rectf field;
    Rectf textView;
    Rectf done;
    Rectf cancel;
    // The control whose text is shown (field or text view); null when none is.
    const KeyboardControl* input = nullptr;
};

// The layout of the keyboard as it stands; not visible without an instance.
KeyboardOverlayLayout LayOutKeyboardOverlay(const KeyboardDelegate* keyboard);

bool RectContains(const Rectf& rect, float x, float y);

// Hands the touches that belong to the keyboard to the buffer as touches of
// its toolbar (an ignored view), and presses Done or Cancel on a lift over
// the button the touch began on. Returns the event unchanged when the
// keyboard takes none of them; `storage` holds the changed touches.
HostTouchEvent RouteTouchesToKeyboard(const HostTouchEvent& event, std::vector<HostTouch>& storage);
// Whether the touch was handed to the keyboard (others leave it alone).
bool IsKeyboardTouch(const HostTouch& touch);
// Forgets the touches the keyboard holds (tests, shutdown).
void ResetKeyboardTouches();
