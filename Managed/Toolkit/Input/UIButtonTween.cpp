/*
 * Play resolves the target object, wakes it if allowed, collects its tweens and starts those whose
 * group matches. The collected array stays in mTweens, and Update polls it each frame until no
 * tween in it is running. Then Update decides whether to deactivate the target and drops the
 * array, so the decision is made once per play.
 */
#include "Managed/Toolkit/Input/UIButtonTween.h"

#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UIButtonTween::Start()
{
    mStarted = true;
    if (!Alive(tweenTarget))
        tweenTarget = gameObject();
}

void UIButtonTween::Play(bool forward)
{
    // Play can arrive before Start has filled in the default target, hence the same fallback here.
    const Ref<GameObject> go = Alive(tweenTarget) ? tweenTarget : gameObject();
    if (!WispTools::GetActive(go))
    {
        if (ifDisabledOnPlay != AnimationOrTween::EnableCondition::EnableThenPlay)
            return;
        WispTools::SetActive(go.Get(), true);
    }

    mTweens = includeChildren ? go->GetComponentsInChildren<UITweener>() : go->GetComponents<UITweener>();
    if (!mTweens || mTweens.Length() == 0)
    {
        // With nothing to wait for, the target counts as finished at once.
        if (disableWhenFinished != AnimationOrTween::DisableCondition::DoNotDisable && Alive(tweenTarget))
            WispTools::SetActive(tweenTarget.Get(), false);
        return;
    }

    // Reverse flips the request: a hover that ends, forward == false, then plays forward. Toggle
    // ignores the flag.
    if (playDirection == AnimationOrTween::Direction::Reverse)
        forward = !forward;
    bool activated = false;
    for (int32_t i = 0; i < mTweens.Length(); ++i)
    {
        const Ref<UITweener>& tween = mTweens[i];
        if (!Alive(tween) || tween->tweenGroup != tweenGroup)
            continue;
        if (!activated && !WispTools::GetActive(go))
        {
            activated = true;
            WispTools::SetActive(go.Get(), true);
        }
        if (playDirection == AnimationOrTween::Direction::Toggle)
            tween->Toggle();
        else
            tween->Play(forward);
        if (resetOnPlay)
            tween->Reset();
        // This replaces the tween's own callback even when it is null, whereas the receiver and
        // method name below are replaced only when both are set.
        tween->onFinished = onFinished;
        if (Alive(eventReceiver) && callWhenFinished && callWhenFinished->GetLength() > 0)
        {
            tween->eventReceiver = eventReceiver;
            tween->callWhenFinished = callWhenFinished;
        }
    }
}

void UIButtonTween::Update()
{
    if (disableWhenFinished == AnimationOrTween::DisableCondition::DoNotDisable || !mTweens)
        return;
    bool disableTarget = true;
    for (int32_t i = 0; i < mTweens.Length(); ++i)
    {
        const Ref<UITweener>& tween = mTweens[i];
        if (!Alive(tween))
            continue;
        // One running tween postpones the decision; mTweens is kept and tested again next frame.
        if (tween->enabled())
            return;
        // A single tween that ended in the other direction keeps the target active.
        if (tween->direction() != AnimationOrTween::AsDirection(disableWhenFinished))
            disableTarget = false;
    }
    if (disableTarget && Alive(tweenTarget))
        WispTools::SetActive(tweenTarget.Get(), false);
    // Forgetting the tweens stops Update from deactivating the target again if something else
    // activates it later.
    mTweens = ComponentArray<UITweener>();
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIButtonTween, toolkit::UIButtonPlayback)
{
    // mTweens is left out, being state of the current play.
    OSTRAC_FIELDS(tweenTarget, tweenGroup, trigger, playDirection, resetOnPlay, ifDisabledOnPlay, disableWhenFinished,
                  includeChildren, eventReceiver, callWhenFinished, onFinished);
}
