// This platform's stand-in for the phone's system keyboard in a window: a
// panel along the bottom of the game view, up while the on-screen keyboard's
// input view has the focus. It sends the keyboard delegate the did-show,
// will-hide and frame-change notifications the system keyboard would, so the
// keyboard area is the rectangle the panel occupies. Headless runs leave it
// off, and tests send those notifications themselves. Main thread only.
#pragma once

#include "Classes/Shell/Keyboard/KeyboardControls.h"

class KeyboardDelegate;

void EnableSystemKeyboardPanel(bool enabled);
bool IsSystemKeyboardPanelEnabled();
// The panel over a game view of that size (points): its full width along the
// bottom, as tall as the phone's keyboard in that orientation.
Rectf SystemKeyboardPanelFrame(float viewWidth, float viewHeight);
// From the delegate when its input view takes or gives up the focus.
void SystemKeyboardFocusChanged(KeyboardDelegate& keyboard, bool focused);
// From the delegate as it ends: the panel forgets it without notifying.
void SystemKeyboardDelegateEnded(const KeyboardDelegate& keyboard);
// From the game view when its size changes while the panel may be up.
void SystemKeyboardViewResized(float viewWidth, float viewHeight);
