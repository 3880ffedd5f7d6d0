/*
 * Turns button events into calls of the virtual Play, which a derived class supplies together with
 * playTrigger. Events that carry a state go through PlayOn, while the two click events have none
 * and test the trigger themselves. Either way the behaviour must be enabled for anything to play.
 */
#include "Managed/Toolkit/Input/UIButtonPlayback.h"

#include "Managed/Toolkit/Input/UICamera.h"

namespace toolkit
{
using AnimationOrTween::Trigger;

void UIButtonPlayback::OnEnable()
{
    // Hover may have ended while this was disabled, so the current state is asked of UICamera.
    // Before mStarted is set nothing is replayed.
    if (mStarted && mHighlighted)
        OnHover(UICamera::IsHighlighted(gameObject()));
}

void UIButtonPlayback::PlayOn(bool state, Trigger either, Trigger whenTrue, Trigger whenFalse, bool forward)
{
    if (!enabled())
        return;
    const Trigger trigger = playTrigger();
    if (trigger == either || (state && trigger == whenTrue) || (!state && trigger == whenFalse))
        Play(forward);
}

void UIButtonPlayback::OnHover(bool isOver)
{
    // With the trigger OnHoverFalse, a leaving pointer gives Play(false); entering plays nothing.
    PlayOn(isOver, Trigger::OnHover, Trigger::OnHoverTrue, Trigger::OnHoverFalse, isOver);
    // Recorded even when disabled, because OnEnable depends on it.
    mHighlighted = isOver;
}

void UIButtonPlayback::OnPress(bool isPressed)
{
    PlayOn(isPressed, Trigger::OnPress, Trigger::OnPressTrue, Trigger::OnPressFalse, isPressed);
}

void UIButtonPlayback::OnClick()
{
    if (enabled() && playTrigger() == Trigger::OnClick)
        Play(true);
}

void UIButtonPlayback::OnDoubleClick()
{
    if (enabled() && playTrigger() == Trigger::OnDoubleClick)
        Play(true);
}

// A deselection plays forward too.
void UIButtonPlayback::OnSelect(bool isSelected)
{
    PlayOn(isSelected, Trigger::OnSelect, Trigger::OnSelectTrue, Trigger::OnSelectFalse, true);
}

void UIButtonPlayback::OnActivate(bool isActive)
{
    PlayOn(isActive, Trigger::OnActivate, Trigger::OnActivateTrue, Trigger::OnActivateFalse, isActive);
}
}  // namespace toolkit

OSTRAC_ENUM(toolkit::AnimationOrTween::Trigger, ::ostrac::kGameScope.assemblyFileName, "AnimationOrTween", "Trigger");
OSTRAC_GAME_CLASS(toolkit::UIButtonPlayback, MoxelEngine::MonoBehaviour) {}
