/*
 * Advances a factor by a signed amount per second and passes its shaped value to the concrete
 * tween's OnUpdate. The sign of mAmountPerDelta is the play direction: Play, Toggle and the
 * ping-pong turn flip it, and a changed duration resets it to positive. Update waits out the
 * delay, steps the factor, applies the style and samples. Begin resets the run state through
 * PrepareBegin, and FinishBegin handles durations that leave nothing to animate.
 */
#include "Managed/Toolkit/Controls/UITweener.h"

#include <algorithm>
#include <cmath>

#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace toolkit
{
namespace
{
// In single precision, as the curves are specified.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// A tween without a positive duration runs its course in a thousandth of a second.
constexpr float kInstantAmount = 1000.0f;
constexpr float kBounceCoefficient = 7.5625f;

constexpr char kDelayNotFinite[] = "UITweener: the delay is not a finite number; the tween starts without one";

}  // namespace

float UITweener::amountPerDelta()
{
    // A NaN duration differs from everything, so it gives the instant amount every time.
    if (mDuration != duration)
    {
        // Recomputed only on a change, because recomputing drops the sign and with it a reverse
        // direction. A duration of 0.5 gives 2 per second.
        mDuration = duration;
        mAmountPerDelta = std::abs(duration > 0.0f ? 1.0f / duration : kInstantAmount);
    }
    return mAmountPerDelta;
}

AnimationOrTween::Direction UITweener::direction() const
{
    return mAmountPerDelta < 0.0f ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward;
}

float UITweener::SafeDelay()
{
    if (std::isfinite(delay))
        return delay;
    Debug::LogError(String::Create(kDelayNotFinite).Get(), this);
    return 0.0f;
}

void UITweener::OnEnable()
{
    IgnoreTimeScale::OnEnable();
    mStartTime = Time::realtimeSinceStartup() + SafeDelay();
}

void UITweener::Start()
{
    // Replaces the time OnEnable set, so on the first run the delay counts from here. The Update
    // below then applies the first value at once if there is no delay to wait for.
    mStartTime = Time::realtimeSinceStartup() + SafeDelay();
    Update();
}

void UITweener::Update()
{
    // The clock is read while the delay runs too, so the first moving step leaves the wait out.
    const float delta = ignoreTimeScale ? UpdateRealTimeDelta() : Time::deltaTime();
    // The delay runs in real time in both modes; with ignoreTimeScale off only the step follows
    // the scaled clock.
    const float now = ignoreTimeScale ? measuredAt() : Time::realtimeSinceStartup();
    if (now < mStartTime)
        return;
    const float step = amountPerDelta() * delta;
    // An infinite amount times a step of 0 moves nothing.
    mFactor += std::isnan(step) ? 0.0f : step;

    if (style == Style::Loop)
    {
        // A factor below 0 is not wrapped: a looping tween played in reverse stays at its start.
        if (mFactor > 1.0f)
            mFactor -= std::floor(mFactor);
    }
    else if (style == Style::PingPong)
    {
        if (mFactor > 1.0f)
        {
            // The overshoot is reflected: 1.2 becomes 0.8, and the negated amount carries the
            // factor back down from there.
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        }
        else if (mFactor < 0.0f)
        {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }

    // Landing exactly on 0 or 1 is not yet the end.
    if (style == Style::Once && (mFactor > 1.0f || mFactor < 0.0f))
    {
        // Clamping makes the exact comparisons with 0 and 1 below valid. The end value is sampled
        // before the announcements, so handlers find the property already there.
        mFactor = Clamp01(mFactor);
        Sample(mFactor, true);
        if (onFinished)
            onFinished->Invoke(this);
        if (Alive(eventReceiver) && callWhenFinished && callWhenFinished->GetLength() > 0)
            eventReceiver->SendMessage(callWhenFinished, this, MoxelEngine::SendMessageOptions::DontRequireReceiver);
        // The handlers may have turned the tween around; it runs on then.
        if ((mFactor == 1.0f && mAmountPerDelta > 0.0f) || (mFactor == 0.0f && mAmountPerDelta < 0.0f))
            set_enabled(false);
    }
    else
        Sample(mFactor, false);
}

// Four parabolas with ever shallower dips, each shifted to its own lowest point. For x = 0.5 the
// second applies: x becomes -0.045454 and the result is about 0.0156 + 0.75 = 0.7656.
float UITweener::BounceLogic(float x)
{
    if (x < 0.363636f)
        return kBounceCoefficient * x * x;
    if (x < 0.727272f)
    {
        x -= 0.545454f;
        return kBounceCoefficient * x * x + 0.75f;
    }
    if (x < 0.90909f)
    {
        x -= 0.818181f;
        return kBounceCoefficient * x * x + 0.9375f;
    }
    x -= 0.9545454f;
    return kBounceCoefficient * x * x + 0.984375f;
}

float UITweener::Shape(Method method, bool steeperCurves, float v)
{
    switch (method)
    {
        case Method::Linear:
            return v;
        case Method::EaseIn:
            v = 1.0f - std::sin(kHalfPi * (1.0f - v));
            return steeperCurves ? v * v : v;
        case Method::EaseOut:
            v = std::sin(kHalfPi * v);
            return steeperCurves ? 1.0f - (1.0f - v) * (1.0f - v) : v;
        case Method::EaseInOut: {
            v -= std::sin(kTwoPi * v) / kTwoPi;
            if (!steeperCurves)
                return v;
            // d is the signed distance from the middle, from -1 to 1. Squaring the rest flattens
            // both ends and keeps 0, 0.5 and 1 in place: an input of 0.25, eased to about 0.091
            // above, ends near 0.017.
            const float d = 2.0f * v - 1.0f;
            const float sign = d >= 0.0f ? 1.0f : -1.0f;
            const float rest = 1.0f - std::abs(d);
            return sign * (1.0f - rest * rest) * 0.5f + 0.5f;
        }
        case Method::BounceIn:
            return BounceLogic(v);
        case Method::BounceOut:
            // The bounce curve turned about its centre, so the bounces fall near 0; those of
            // BounceIn fall near 1.
            return 1.0f - BounceLogic(1.0f - v);
    }
    return v;
}

void UITweener::Sample(float factor, bool isFinished)
{
    // No NaN may reach a property.
    const float v = std::isnan(factor) ? 0.0f : Clamp01(factor);
    OnUpdate(Shape(method, steeperCurves, v), isFinished);
}

void UITweener::Play(bool forward)
{
    // The call also brings the cached duration up to date; otherwise the next update could
    // recompute the amount and lose the reverse sign set here.
    const float amount = std::abs(amountPerDelta());
    mAmountPerDelta = forward ? amount : -amount;
    set_enabled(true);
}

void UITweener::Toggle()
{
    // Anywhere above 0 this reverses the current direction; at 0 it can only go forward.
    mAmountPerDelta = mFactor > 0.0f ? -amountPerDelta() : std::abs(amountPerDelta());
    set_enabled(true);
}

void UITweener::Reset()
{
    mFactor = mAmountPerDelta < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::PrepareBegin(float newDuration)
{
    duration = newDuration;
    mFactor = 0.0f;
    mAmountPerDelta = std::abs(mAmountPerDelta);
    style = Style::Once;
    // The component may be one that already ran, so its earlier listeners are dropped. Delay,
    // method and steeperCurves keep their values.
    onFinished = nullptr;
    eventReceiver = nullptr;
    callWhenFinished = nullptr;
    set_enabled(true);
}

void UITweener::FinishBegin(float newDuration)
{
    if (newDuration > 0.0f)
        return;
    // This writes the end value through OnUpdate, so BeginTowards sets from and to before calling
    // here. mFactor itself stays 0.
    Sample(1.0f, true);
    set_enabled(false);
}

const Ref<Transform>& UITweener::cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = transform();
    return mTrans;
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UITweener::Method, "UITweener/Method");
OSTRAC_GAME_ENUM(toolkit::UITweener::Style, "UITweener/Style");
OSTRAC_ENUM(toolkit::AnimationOrTween::Direction, ::ostrac::kGameScope.assemblyFileName, "AnimationOrTween",
            "Direction");
OSTRAC_ENUM(toolkit::AnimationOrTween::EnableCondition, ::ostrac::kGameScope.assemblyFileName, "AnimationOrTween",
            "EnableCondition");
OSTRAC_ENUM(toolkit::AnimationOrTween::DisableCondition, ::ostrac::kGameScope.assemblyFileName, "AnimationOrTween",
            "DisableCondition");
OSTRAC_GAME_CLASS(toolkit::UITweener::OnFinished, ostrac::MulticastDelegate, "UITweener/OnFinished")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UITweener, toolkit::IgnoreTimeScale)
{
    OSTRAC_FIELDS(onFinished, method, style, ignoreTimeScale, delay, duration, steeperCurves, tweenGroup, eventReceiver,
                  callWhenFinished);
    OSTRAC_METHOD(Sample);
    OSTRAC_METHOD(Play);
    OSTRAC_METHOD(Toggle);
    OSTRAC_METHOD(Reset);
}
