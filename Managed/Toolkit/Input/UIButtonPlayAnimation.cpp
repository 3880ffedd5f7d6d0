/*
 * Starts an animation clip for a button and sets up what happens when it ends. Play finds the
 * target, works out the direction, starts the clip and then passes the finish callbacks to the
 * ActiveAnimation it gets back.
 */
#include "Managed/Toolkit/Input/UIButtonPlayAnimation.h"

#include "Managed/Toolkit/Input/UICamera.h"

namespace toolkit
{
void UIButtonPlayAnimation::Start() { mStarted = true; }

void UIButtonPlayAnimation::Play(bool forward)
{
    if (!Alive(target))
        target = GetComponentInChildren<Animation>();
    if (!Alive(target))
        return;
    // Clears the selection only if this button holds it.
    if (clearSelection && SameObject(UICamera::selectedObject(), gameObject()))
        UICamera::set_selectedObject(nullptr);

    // Backward play negates the enum's number, so the values of opposite directions must differ
    // only in sign.
    const AnimationOrTween::Direction direction =
        forward ? playDirection : static_cast<AnimationOrTween::Direction>(-static_cast<int32_t>(playDirection));
    Ref<ActiveAnimation> anim =
        ActiveAnimation::Play(target.Get(), clipName, direction, ifDisabledOnPlay, disableWhenFinished);
    if (!Alive(anim))
        return;
    if (resetOnPlay)
        anim->Reset();
    anim->onFinished = onFinished;
    const bool notify = Alive(eventReceiver) && callWhenFinished && callWhenFinished->GetLength() > 0;
    // Null is written when there is nothing to notify, so a receiver left from an earlier play is
    // not called.
    anim->eventReceiver = notify ? eventReceiver : nullptr;
    if (notify)
        anim->callWhenFinished = callWhenFinished;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIButtonPlayAnimation, toolkit::UIButtonPlayback)
{
    OSTRAC_FIELDS(target, clipName, trigger, playDirection, resetOnPlay, clearSelection, ifDisabledOnPlay,
                  disableWhenFinished, eventReceiver, callWhenFinished, onFinished);
}
