// UIForwardEvents: passes the chosen event messages its object receives
// on to another object, so one collider's events also reach a control
// elsewhere. The copies go straight to the target, not through the event
// camera: the generic event handler gets no second copy.
#pragma once

#include "Managed/Engine/Vector2.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIForwardEvents : public MonoBehaviour
{
public:
    Ref<GameObject> target;
    bool onHover = false;
    bool onPress = false;
    bool onClick = false;
    bool onDoubleClick = false;
    bool onSelect = false;
    bool onDrag = false;
    bool onDrop = false;
    bool onInput = false;
    bool onSubmit = false;
    bool onScroll = false;

    void OnHover(bool isOver);
    void OnPress(bool pressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool selected);
    void OnDrag(Vector2 delta);
    void OnDrop(GameObject* go);
    void OnInput(String* text);
    void OnSubmit();
    void OnScroll(float delta);

private:
    OSTRAC_REGISTRATION_ACCESS;

    void Forward(bool wanted, const char* message, ostrac::Object* argument = nullptr);
};
}  // namespace toolkit
