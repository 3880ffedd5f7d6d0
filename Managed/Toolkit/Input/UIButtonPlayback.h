// UIButtonPlayback: what the buttons that play something on an event share
// (UIButtonTween plays the tweens of an object, UIButtonPlayAnimation an
// animation clip): the trigger that picks the event, and the rules that
// turn hover, press, click, double click, selection and activation into a
// play forward or back.
#pragma once

#include <cstdint>

#include "Managed/Toolkit/Controls/AnimationOrTween.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
namespace AnimationOrTween
{
enum class Trigger : int32_t
{
    OnClick = 0,
    OnHover = 1,
    OnPress = 2,
    OnHoverTrue = 3,
    OnHoverFalse = 4,
    OnPressTrue = 5,
    OnPressFalse = 6,
    OnActivate = 7,
    OnActivateTrue = 8,
    OnActivateFalse = 9,
    OnDoubleClick = 10,
    OnSelect = 11,
    OnSelectTrue = 12,
    OnSelectFalse = 13,
};
}  // namespace AnimationOrTween

class UIButtonPlayback : public MonoBehaviour
{
public:
    void OnEnable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool isSelected);
    void OnActivate(bool isActive);

    virtual void Play(bool forward) = 0;

protected:
    OSTRAC_REGISTRATION_ACCESS;

    // The trigger field of the derived behaviour.
    virtual AnimationOrTween::Trigger playTrigger() const = 0;

    bool mStarted = false;
    bool mHighlighted = false;

private:
    // Plays when enabled and the trigger is one of the given ones for that state.
    void PlayOn(bool state, AnimationOrTween::Trigger either, AnimationOrTween::Trigger whenTrue,
                AnimationOrTween::Trigger whenFalse, bool forward);
};
}  // namespace toolkit
