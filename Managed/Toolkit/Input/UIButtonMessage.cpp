/*
 * Turns a button's input events into one named message to a target. Each event method checks its
 * event against trigger, SendWhen adds the enabled test, and Send delivers. Send itself is public
 * and does not look at either condition.
 */
#include "Managed/Toolkit/Input/UIButtonMessage.h"

#include <vector>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Input/UICamera.h"

namespace toolkit
{
void UIButtonMessage::Start() { mStarted = true; }

void UIButtonMessage::OnEnable()
{
    // Asks for the highlight again, since it can have changed while disabled; a pointer that left
    // then counts as a mouse-out now.
    if (mStarted && mHighlighted)
        OnHover(UICamera::IsHighlighted(gameObject()));
}

void UIButtonMessage::SendWhen(bool when)
{
    if (when && enabled())
        Send();
}

void UIButtonMessage::OnHover(bool isOver)
{
    SendWhen((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut));
    // Recorded whatever the trigger is, because OnEnable relies on it.
    mHighlighted = isOver;
}

void UIButtonMessage::OnPress(bool isPressed)
{
    SendWhen((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease));
}

void UIButtonMessage::OnClick() { SendWhen(trigger == Trigger::OnClick); }

void UIButtonMessage::OnDoubleClick() { SendWhen(trigger == Trigger::OnDoubleClick); }

void UIButtonMessage::Send()
{
    if (!functionName || functionName->GetLength() == 0)
        return;
    // The fallback is stored, so later sends go to the button's own object too.
    if (!Alive(target))
        target = gameObject();
    const Ref<GameObject> button = gameObject();
    if (!includeChildren)
    {
        target->SendMessage(functionName, button.Get(), MoxelEngine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    // A handler may destroy objects further down the list: each is checked at its turn.
    ComponentArray<Transform> transforms = target->GetComponentsInChildren<Transform>();
    // The objects are gathered before the first message, so a handler that changes the hierarchy
    // does not alter who is visited.
    std::vector<Ref<GameObject>> objects;
    for (int32_t i = 0; transforms && i < transforms.Length(); ++i)
        objects.push_back(transforms[i]->gameObject());
    for (const Ref<GameObject>& go : objects)
    {
        if (Alive(go))
            go->SendMessage(functionName, button.Get(), MoxelEngine::SendMessageOptions::DontRequireReceiver);
    }
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIButtonMessage::Trigger, "UIButtonMessage/Trigger");
OSTRAC_GAME_CLASS(toolkit::UIButtonMessage, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(target, functionName, trigger, includeChildren);
}
