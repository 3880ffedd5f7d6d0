// The native controls behind the script API's labels, buttons and modal
// windows: each runs once per GUI event, draws during Repaint and reacts to
// the mouse and keys through the hot and keyboard controls.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Rect.h"

struct GUIContent;
struct GUIStyle;

namespace GUI
{
// The control-ID hint of buttons.
inline constexpr int32_t kButtonHint = 2001146706;

// Draws during Repaint; offers the tooltip while the mouse is over it in
// the visible part of the clip region.
void DoLabel(const Rectf& position, const GUIContent& content, const GUIStyle& style);
// True in the event that clicks it: a mouse-up over it after a mouse-down
// over it, or space while it has the keyboard. A click sets the changed flag.
bool DoButton(const Rectf& position, const GUIContent& content, const GUIStyle& style);
}  // namespace GUI

// The tooltip the last hovered control offered in this pass, empty for none.
const char* GetGUITooltip();
void ClearGUITooltip();
