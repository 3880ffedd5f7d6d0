// ActiveAnimation: plays the clips of an object's legacy Animation forward
// or in reverse on the real-time clock, so interface animations keep their
// speed while the game's time is scaled or stopped. It turns the Animation
// off and moves its states itself, may activate the object first, announces
// the end and may then deactivate the object.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Toolkit/Controls/AnimationOrTween.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"

namespace toolkit
{
class ActiveAnimation : public IgnoreTimeScale
{
public:
    class OnFinished : public MoxelEngine::Events::TypedDelegate<OnFinished, ActiveAnimation*>
    {
    };

    static constexpr char kNoClipError[] = "ActiveAnimation: the animation holds no clip named ";

    Ref<OnFinished> onFinished;
    Ref<GameObject> eventReceiver;
    Ref<String> callWhenFinished;

    // The component that plays (added when missing, its receivers cleared),
    // or none: an inactive object is left alone unless the condition
    // activates it, and then its panels are rebuilt before the play starts.
    // An empty clip name plays every clip.
    static Ref<ActiveAnimation> Play(Animation* anim, const Ref<String>& clipName,
                                     AnimationOrTween::Direction playDirection,
                                     AnimationOrTween::EnableCondition enableBeforePlay,
                                     AnimationOrTween::DisableCondition disableCondition);
    static Ref<ActiveAnimation> Play(Animation* anim, const Ref<String>& clipName,
                                     AnimationOrTween::Direction playDirection);
    static Ref<ActiveAnimation> Play(Animation* anim, AnimationOrTween::Direction playDirection);
    // A name the animation does not hold plays nothing and leaves the component disabled.
    void Play(const Ref<String>& clipName, AnimationOrTween::Direction playDirection);
    // The states to the start of the last direction, not sampled.
    void Reset();

    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<Animation> mAnim;
    AnimationOrTween::Direction mLastDirection = AnimationOrTween::Direction::Toggle;
    // Toggle: never.
    AnimationOrTween::Direction mDisableDirection = AnimationOrTween::Direction::Toggle;
    bool mNotify = false;
};
}  // namespace toolkit
