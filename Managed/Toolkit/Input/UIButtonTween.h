// UIButtonTween: plays the tweens of one group on an object (and, when
// asked, its children) when the button's trigger event arrives: forward,
// back or toggled, optionally from their start, activating the object first
// when it is inactive and allowed to, and deactivating it once the tweens
// finished in the given direction.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"
#include "Managed/Toolkit/Input/UIButtonPlayback.h"
#include "Platform/ScriptRuntime/Array.h"

namespace toolkit
{
class UIButtonTween : public UIButtonPlayback
{
public:
    Ref<GameObject> tweenTarget;
    int32_t tweenGroup = 0;
    AnimationOrTween::Trigger trigger = AnimationOrTween::Trigger::OnClick;
    AnimationOrTween::Direction playDirection = AnimationOrTween::Direction::Forward;
    bool resetOnPlay = false;
    AnimationOrTween::EnableCondition ifDisabledOnPlay = AnimationOrTween::EnableCondition::DoNothing;
    AnimationOrTween::DisableCondition disableWhenFinished = AnimationOrTween::DisableCondition::DoNotDisable;
    bool includeChildren = false;
    Ref<GameObject> eventReceiver;
    Ref<String> callWhenFinished;
    Ref<UITweener::OnFinished> onFinished;

    void Start();
    void Update();
    void Play(bool forward) override;

protected:
    AnimationOrTween::Trigger playTrigger() const override { return trigger; }

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The tweens of the last play, until they finished and the disable test ran.
    ComponentArray<UITweener> mTweens;
};
}  // namespace toolkit
