// UIButtonMessage: sends a named message, with the button as argument, to a
// target (or to it and every object below it) when the button is clicked,
// double-clicked, pressed, released, or the pointer comes or goes. This is
// how a screen hears its buttons.
#pragma once

#include <cstdint>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIButtonMessage : public MonoBehaviour
{
public:
    enum class Trigger : int32_t
    {
        OnClick = 0,
        OnMouseOver = 1,
        OnMouseOut = 2,
        OnPress = 3,
        OnRelease = 4,
        OnDoubleClick = 5,
    };

    Ref<GameObject> target;
    Ref<String> functionName;
    Trigger trigger = Trigger::OnClick;
    bool includeChildren = false;

    void Start();
    void OnEnable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void Send();

private:
    OSTRAC_REGISTRATION_ACCESS;

    void SendWhen(bool when);

    bool mStarted = false;
    bool mHighlighted = false;
};
}  // namespace toolkit
