#include "Runtime/IMGUI/GUIStyle.h"

GUIStyle::GUIStyle()
{
    // Text is drawn black on every state until a skin says otherwise.
    for (GUIStyleState& state : states)
        state.textColor = ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f};
}
