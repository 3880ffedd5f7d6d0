// UITweener: the base of the property tweens. It moves a factor from 0 to 1
// (or back) over a duration on the real-time clock, after a delay, shapes
// it with an easing method and hands it to the concrete tween once a
// frame. A one-shot tween that runs out announces it through its delegate
// and a message, then disables itself.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Toolkit/Controls/AnimationOrTween.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"

namespace toolkit
{
class UITweener : public IgnoreTimeScale
{
public:
    enum class Method : int32_t
    {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        BounceIn = 4,
        BounceOut = 5,
    };

    enum class Style : int32_t
    {
        Once = 0,
        Loop = 1,
        PingPong = 2,
    };

    class OnFinished : public MoxelEngine::Events::TypedDelegate<OnFinished, UITweener*>
    {
    };

    Ref<OnFinished> onFinished;
    Method method = Method::Linear;
    Style style = Style::Once;
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    bool steeperCurves = false;
    int32_t tweenGroup = 0;
    Ref<GameObject> eventReceiver;
    Ref<String> callWhenFinished;

    // The factor's change per second, recomputed (positive) when the duration changed.
    float amountPerDelta();
    float tweenFactor() const { return mFactor; }
    AnimationOrTween::Direction direction() const;

    // Shapes the factor (a NaN one counts as 0) and writes it into the property.
    void Sample(float factor, bool isFinished);
    void Play(bool forward);
    void Toggle();
    // Back to the start of the current direction; the enabled state stays.
    void Reset();

    // Readies the object's T (added when missing) for a one-shot run of
    // that duration from factor 0; a running one keeps its start time.
    template <class T>
    static Ref<T> Begin(GameObject* go, float duration);

    // The own transform, looked up again when the cached one is gone.
    const Ref<Transform>& cachedTransform();

    // The shaping curves, on v in [0, 1].
    static float Shape(Method method, bool steeperCurves, float v);
    static float BounceLogic(float x);

    void OnEnable() override;
    void Start();
    void Update();

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // The concrete tweens' Begin: T from its property's current value
    // (currentValue) to the given one. Without a positive duration the
    // property jumps to it at once and the tween stays disabled, announcing
    // nothing; otherwise nothing moves before the tween's next step.
    template <class T, class Value>
    static Ref<T> BeginTowards(GameObject* go, float duration, const Value& to);
    // Begin's jump for a duration that is not positive.
    void FinishBegin(float duration);

private:
    OSTRAC_REGISTRATION_ACCESS;

    // A delay that is not a finite number counts as none.
    float SafeDelay();
    void PrepareBegin(float duration);

    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1.0f;
    float mFactor = 0.0f;
    Ref<Transform> mTrans;
};

template <class T>
Ref<T> UITweener::Begin(GameObject* go, float duration)
{
    Ref<T> comp = go->GetComponent<T>();
    if (!Alive(comp))
        comp = go->AddComponent<T>();
    comp->PrepareBegin(duration);
    return comp;
}

template <class T, class Value>
Ref<T> UITweener::BeginTowards(GameObject* go, float duration, const Value& to)
{
    Ref<T> comp = Begin<T>(go, duration);
    comp->from = comp->currentValue();
    comp->to = to;
    comp->FinishBegin(duration);
    return comp;
}
}  // namespace toolkit
