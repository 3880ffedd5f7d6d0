// UIButtonPlayAnimation: plays a clip of an Animation (its own object's or
// a child's when none is given) on the real-time clock when the button's
// trigger event arrives, forward or back, optionally from its start and
// clearing the selection, with the activation and deactivation rules of
// animation playback.
#pragma once

#include "Managed/Toolkit/Controls/ActiveAnimation.h"
#include "Managed/Toolkit/Input/UIButtonPlayback.h"

namespace toolkit
{
class UIButtonPlayAnimation : public UIButtonPlayback
{
public:
    Ref<Animation> target;
    Ref<String> clipName;
    AnimationOrTween::Trigger trigger = AnimationOrTween::Trigger::OnClick;
    AnimationOrTween::Direction playDirection = AnimationOrTween::Direction::Forward;
    bool resetOnPlay = false;
    bool clearSelection = false;
    AnimationOrTween::EnableCondition ifDisabledOnPlay = AnimationOrTween::EnableCondition::DoNothing;
    AnimationOrTween::DisableCondition disableWhenFinished = AnimationOrTween::DisableCondition::DoNotDisable;
    Ref<GameObject> eventReceiver;
    Ref<String> callWhenFinished;
    Ref<ActiveAnimation::OnFinished> onFinished;

    void Start();
    void Play(bool forward) override;

protected:
    AnimationOrTween::Trigger playTrigger() const override { return trigger; }

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
