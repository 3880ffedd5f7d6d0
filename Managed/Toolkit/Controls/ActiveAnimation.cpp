/*
 * The static Play finds or adds the component on the animation's object, wipes its listeners and
 * hands over to the member Play, which picks the direction, signs the speeds and sets the starting
 * times. Update then moves the states by real time, samples the pose and, once no state has any
 * way left to go, disables the component and gives notice. The last direction ties these steps
 * together: it resolves a toggle, tells Reset which end to use and decides whether the object is
 * deactivated.
 */
#include "Managed/Toolkit/Controls/ActiveAnimation.h"

#include <cmath>
#include <string>

#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
using AnimationOrTween::Direction;

Ref<ActiveAnimation> ActiveAnimation::Play(Animation* anim, const Ref<String>& clipName, Direction playDirection,
                                           AnimationOrTween::EnableCondition enableBeforePlay,
                                           AnimationOrTween::DisableCondition disableCondition)
{
    // Without a living animation there is no object to put the component on, so the caller gets
    // null.
    if (!Alive(anim))
        return nullptr;
    const Ref<GameObject> go = anim->gameObject();
    if (!WispTools::GetActive(go))
    {
        if (enableBeforePlay != AnimationOrTween::EnableCondition::EnableThenPlay)
            return nullptr;
        WispTools::SetActive(go.Get(), true);
        const ComponentArray<UIPanel> panels = go->GetComponentsInChildren<UIPanel>();
        for (int32_t i = 0; panels && i < panels.Length(); ++i)
            panels[i]->Refresh();
    }
    Ref<ActiveAnimation> aa = go->GetComponent<ActiveAnimation>();
    if (!Alive(aa))
        aa = go->AddComponent<ActiveAnimation>();
    aa->mAnim = anim;
    aa->mDisableDirection = AnimationOrTween::AsDirection(disableCondition);
    // A reused component still carries the listeners of its previous play. Clearing them here
    // means that a caller must attach its own after Play has returned.
    aa->eventReceiver = nullptr;
    aa->callWhenFinished = nullptr;
    aa->onFinished = nullptr;
    aa->Play(clipName, playDirection);
    return aa;
}

Ref<ActiveAnimation> ActiveAnimation::Play(Animation* anim, const Ref<String>& clipName, Direction playDirection)
{
    return Play(anim, clipName, playDirection, AnimationOrTween::EnableCondition::DoNothing,
                AnimationOrTween::DisableCondition::DoNotDisable);
}

Ref<ActiveAnimation> ActiveAnimation::Play(Animation* anim, Direction playDirection)
{
    return Play(anim, nullptr, playDirection);
}

void ActiveAnimation::Play(const Ref<String>& clipName, Direction playDirection)
{
    if (!Alive(mAnim))
        return;
    const bool allClips = IsEmpty(clipName);
    if (!allClips && !mAnim->GetState(clipName))
    {
        // The name is refused before the Animation, the last direction or the pending notice has
        // been touched.
        const std::string message = kNoClipError + ostrac::Utf8(clipName);
        Debug::LogError(String::Create(message.c_str()).Get(), this);
        set_enabled(false);
        return;
    }
    set_enabled(true);
    // Only this behaviour advances the states from now on.
    mAnim->set_enabled(false);
    // Only a last play that went forward toggles to reverse, so a component that has never played
    // starts forward. Past this point the direction is 1 or -1, and the sign taken from it below
    // is not 0.
    if (playDirection == Direction::Toggle)
        playDirection = mLastDirection == Direction::Forward ? Direction::Reverse : Direction::Forward;
    if (allClips)
    {
        // Only clips that are not playing yet are started; a running one is turned around by the
        // loop below from where it stands.
        if (!mAnim->isPlaying())
            mAnim->Play();
    }
    else if (!mAnim->IsPlaying(clipName))
        mAnim->Play(clipName);

    const float sign = static_cast<float>(playDirection);
    const int32_t count = mAnim->GetStateCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const Ref<MoxelEngine::AnimationState> state = mAnim->GetStateAtIndex(i);
        if (!allClips && ostrac::Utf8(state->name()) != ostrac::Utf8(clipName))
            continue;
        // The absolute value removes the sign left by the previous play. Without it a second
        // reverse in a row would turn -1 times -1 into 1 and run forward.
        state->set_speed(std::abs(state->speed()) * sign);
        // A finished play replays from the matching end.
        if (playDirection == Direction::Reverse && state->time() == 0.0f)
            state->set_time(state->length());
        else if (playDirection == Direction::Forward && state->time() == state->length())
            state->set_time(0.0f);
    }
    // Stored after the toggle was resolved, so it holds a real direction for the next toggle, for
    // Reset and for the end of Update.
    mLastDirection = playDirection;
    // Arms one notice for this play; Update clears it when it is used.
    mNotify = true;
    // Shows the starting pose at once, since the loop may have moved a state from one end to the
    // other.
    mAnim->Sample();
}

void ActiveAnimation::Reset()
{
    // Before the first play there is no direction, and so no starting end to return to.
    if (!Alive(mAnim) || mLastDirection == Direction::Toggle)
        return;
    const int32_t count = mAnim->GetStateCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const Ref<MoxelEngine::AnimationState> state = mAnim->GetStateAtIndex(i);
        state->set_time(mLastDirection == Direction::Reverse ? state->length() : 0.0f);
    }
}

void ActiveAnimation::Update()
{
    const float delta = UpdateRealTimeDelta();
    // A frame too short to round up to a millisecond gives 0 and is carried over by the base
    // class, so the states wait for the next one.
    if (delta == 0.0f)
        return;
    // When the animation is gone the play stops without notice to the listeners.
    if (!Alive(mAnim))
    {
        set_enabled(false);
        return;
    }
    bool playing = false;
    const int32_t count = mAnim->GetStateCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const Ref<MoxelEngine::AnimationState> state = mAnim->GetStateAtIndex(i);
        const float movement = state->speed() * delta;
        state->set_time(state->time() + movement);
        // An overshoot is set to the exact end: time 0.1 with a movement of -0.25 gives -0.15,
        // which becomes 0. Play relies on this when it compares times with 0 and the length for
        // equality. One state short of its end keeps the whole play going.
        if (movement < 0.0f)
        {
            if (state->time() > 0.0f)
                playing = true;
            else
                state->set_time(0.0f);
        }
        else if (state->time() < state->length())
            playing = true;
        else
            state->set_time(state->length());
    }
    mAnim->Sample();
    if (playing)
        return;
    // Disabling and clearing the notice come before the callbacks, so a listener that starts a new
    // play leaves the component enabled and its notice armed.
    set_enabled(false);
    if (!mNotify)
        return;
    mNotify = false;
    if (onFinished)
        onFinished->Invoke(this);
    if (Alive(eventReceiver) && !IsEmpty(callWhenFinished))
        eventReceiver->SendMessage(callWhenFinished, this, MoxelEngine::SendMessageOptions::DontRequireReceiver);
    // Both values are directions: with DisableAfterReverse, a finished reverse play compares -1
    // with -1 and deactivates the object. This comes last, after the listeners have been called.
    if (mDisableDirection != Direction::Toggle && mDisableDirection == mLastDirection)
        WispTools::SetActive(gameObject().Get(), false);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::ActiveAnimation::OnFinished, ostrac::MulticastDelegate, "ActiveAnimation/OnFinished")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::ActiveAnimation, toolkit::IgnoreTimeScale)
{
    OSTRAC_FIELDS(onFinished, eventReceiver, callWhenFinished);
}
