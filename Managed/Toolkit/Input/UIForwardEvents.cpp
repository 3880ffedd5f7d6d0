/*
 * Resends the event messages of this object to target under the same names, each gated by its own
 * flag. The handlers all go through Forward, which needs both the flag and a live target, checked
 * at every event, so either may change at run time.
 */
#include "Managed/Toolkit/Input/UIForwardEvents.h"

#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Toolkit/Input/EventArgument.h"

namespace toolkit
{
void UIForwardEvents::Forward(bool wanted, const char* message, ostrac::Object* argument)
{
    if (wanted && Alive(target))
        target->SendMessage(String::Create(message), argument, MoxelEngine::SendMessageOptions::DontRequireReceiver);
}

// The wrapped argument is a temporary that lives until the full expression ends, which keeps the
// raw pointer from Get valid throughout Forward.
void UIForwardEvents::OnHover(bool isOver) { Forward(onHover, "OnHover", EventArgument(isOver).Get()); }
void UIForwardEvents::OnPress(bool pressed) { Forward(onPress, "OnPress", EventArgument(pressed).Get()); }
void UIForwardEvents::OnClick() { Forward(onClick, "OnClick"); }
void UIForwardEvents::OnDoubleClick() { Forward(onDoubleClick, "OnDoubleClick"); }
void UIForwardEvents::OnSelect(bool selected) { Forward(onSelect, "OnSelect", EventArgument(selected).Get()); }
void UIForwardEvents::OnDrag(Vector2 delta) { Forward(onDrag, "OnDrag", EventArgument(delta).Get()); }
void UIForwardEvents::OnDrop(GameObject* go) { Forward(onDrop, "OnDrop", go); }
void UIForwardEvents::OnInput(String* text) { Forward(onInput, "OnInput", text); }
void UIForwardEvents::OnSubmit() { Forward(onSubmit, "OnSubmit"); }
void UIForwardEvents::OnScroll(float delta) { Forward(onScroll, "OnScroll", EventArgument(delta).Get()); }
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIForwardEvents, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(target, onHover, onPress, onClick, onDoubleClick, onSelect, onDrag, onDrop, onInput, onSubmit,
                  onScroll);
}
