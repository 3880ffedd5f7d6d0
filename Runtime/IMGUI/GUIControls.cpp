// Labels and buttons.
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
// Built on first use, so it does not depend on the order of static initialisation.
CoreString& Tooltip()
{
    static CoreString s_Tooltip;
    return s_Tooltip;
}

// The left and top edges count and the right and bottom ones do not: with x 10 and width 20, 10 is
// inside and 30 is outside, so touching controls never both claim a point.
bool MouseInside(const Rectf& rect, const GUIEventData& event)
{
    const Vector2f& point = event.mousePosition;
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}
}  // namespace

const char* GetGUITooltip() { return Tooltip().c_str(); }

void ClearGUITooltip() { Tooltip().clear(); }

namespace GUI
{
void DoLabel(const Rectf& position, const GUIContent& content, const GUIStyle& style)
{
    GUIState& state = GetGUIState();
    if (state.GetEventType() != kGUIEventRepaint)
        return;
    style.Draw(position, content, 0, false);
    // Both tests are needed, since a label may reach beyond its clip region. A later label under
    // the mouse replaces an earlier one's tooltip.
    if (!content.tooltip.empty() && MouseInside(position, *state.currentEvent) &&
        MouseInside(state.clipState.visibleRect, *state.currentEvent))
        Tooltip() = content.tooltip;
}

bool DoButton(const Rectf& position, const GUIContent& content, const GUIStyle& style)
{
    GUIState& state = GetGUIState();
    // Asked for before the event type is looked at, so the button takes its place in the ID order
    // on every event.
    const int32_t id = state.GetControlID(kButtonHint, kGUIFocusNative, &position);
    GUIEventData& event = *state.currentEvent;
    bool clicked = false;
    switch (state.GetEventTypeForControl(id))
    {
        case kGUIEventMouseDown:
            if (MouseInside(position, event))
            {
                // Being hot ties the following drags and the mouse-up to this button, even when
                // the mouse has left its rectangle.
                state.hotControl = id;
                event.Use();
            }
            break;
        case kGUIEventMouseDrag:
            if (state.hotControl == id)
                event.Use();
            break;
        case kGUIEventMouseUp:
            if (state.hotControl == id)
            {
                state.hotControl = 0;
                event.Use();
                // Use changes only the type, so the position can still be tested here. A release
                // outside uses the event but is no click.
                clicked = MouseInside(position, event);
            }
            break;
        case kGUIEventKeyDown:
            if (event.character == ' ' && state.keyboardControl == id)
            {
                event.Use();
                clicked = true;
            }
            break;
        case kGUIEventRepaint:
            style.Draw(position, content, id, false);
            break;
        default:
            break;
    }
    if (clicked)
        state.changed = true;
    return clicked;
}
}  // namespace GUI
