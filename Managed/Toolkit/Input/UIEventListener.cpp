/*
 * Relays the messages that arrive at one object to the delegates other code has put in the
 * matching fields. Each handler passes the listener's own object ahead of the event's argument, so
 * one function can serve several objects, and an event whose field is empty is dropped. Get
 * supplies the listener on demand. The registrations at the end make the delegate classes and the
 * fields known to the script runtime.
 */
#include "Managed/Toolkit/Input/UIEventListener.h"

#include "Runtime/Core/Assert.h"

namespace toolkit
{
// Looking before adding means repeated calls get the same listener, so assigning a delegate field
// replaces what another caller put there. A destroyed listener counts as missing.
Ref<UIEventListener> UIEventListener::Get(GameObject* go)
{
    MOXEL_ASSERT(go != nullptr);
    Ref<UIEventListener> listener = go->GetComponent<UIEventListener>();
    if (!Alive(listener))
        listener = go->AddComponent<UIEventListener>();
    return listener;
}

void UIEventListener::OnSubmit()
{
    if (onSubmit)
        onSubmit->Invoke(gameObject().Get());
}

void UIEventListener::OnClick()
{
    if (onClick)
        onClick->Invoke(gameObject().Get());
}

void UIEventListener::OnDoubleClick()
{
    if (onDoubleClick)
        onDoubleClick->Invoke(gameObject().Get());
}

void UIEventListener::OnHover(bool isOver)
{
    if (onHover)
        onHover->Invoke(gameObject().Get(), isOver);
}

void UIEventListener::OnPress(bool isPressed)
{
    if (onPress)
        onPress->Invoke(gameObject().Get(), isPressed);
}

void UIEventListener::OnSelect(bool selected)
{
    if (onSelect)
        onSelect->Invoke(gameObject().Get(), selected);
}

void UIEventListener::OnScroll(float delta)
{
    if (onScroll)
        onScroll->Invoke(gameObject().Get(), delta);
}

void UIEventListener::OnDrag(Vector2 delta)
{
    if (onDrag)
        onDrag->Invoke(gameObject().Get(), delta);
}

void UIEventListener::OnDrop(GameObject* go)
{
    if (onDrop)
        onDrop->Invoke(gameObject().Get(), go);
}

void UIEventListener::OnInput(String* text)
{
    if (onInput)
        onInput->Invoke(gameObject().Get(), text);
}

void UIEventListener::OnKey(MoxelEngine::KeyCode key)
{
    if (onKey)
        onKey->Invoke(gameObject().Get(), key);
}
}  // namespace toolkit

// Each delegate class is registered alike, by its nested name.
#define TOOLKIT_LISTENER_DELEGATE(Name)                                                                                \
    OSTRAC_GAME_CLASS(toolkit::UIEventListener::Name, ostrac::MulticastDelegate, "UIEventListener/" #Name)             \
    {                                                                                                                  \
        MoxelEngine::Events::DelegateBase::DescribeFields(klass);                                                      \
    }
// The macro builds the nested script name from its argument: VoidDelegate is registered as
// UIEventListener/VoidDelegate.
TOOLKIT_LISTENER_DELEGATE(VoidDelegate)
TOOLKIT_LISTENER_DELEGATE(BoolDelegate)
TOOLKIT_LISTENER_DELEGATE(FloatDelegate)
TOOLKIT_LISTENER_DELEGATE(VectorDelegate)
TOOLKIT_LISTENER_DELEGATE(StringDelegate)
TOOLKIT_LISTENER_DELEGATE(ObjectDelegate)
TOOLKIT_LISTENER_DELEGATE(KeyCodeDelegate)
#undef TOOLKIT_LISTENER_DELEGATE

OSTRAC_GAME_CLASS(toolkit::UIEventListener, MoxelEngine::MonoBehaviour)
{
    // No handler reads parameter; it keeps whatever a caller stores there for its own delegates.
    OSTRAC_FIELDS(parameter, onSubmit, onClick, onDoubleClick, onHover, onPress, onSelect, onScroll, onDrag, onDrop,
                  onInput, onKey);
}
