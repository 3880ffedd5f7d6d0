/*
 * Moves, scales or rotates a target while its button is hovered or pressed. The base class handles
 * events, state and timing, and picks a goal; each derived class reads the rest value, turns the
 * goal into a tween and restores the rest value. ReadyToMove must come before Move, because it
 * reads the rest value on first use and checks that the target is alive.
 */
#include "Managed/Toolkit/Input/UIButtonMotion.h"

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Controls/TweenRotation.h"
#include "Managed/Toolkit/Controls/TweenScale.h"
#include "Managed/Toolkit/Input/UICamera.h"

namespace toolkit
{
namespace
{
// The rest value back on the target's tween of that kind, which stops.
template <class Tween, class Value>
void RestoreOn(GameObject& target, const Value& rest, void (Tween::*set)(const Value&))
{
    // A target without such a tween is left as it is.
    if (Ref<Tween> tween = target.GetComponent<Tween>(); Alive(tween))
    {
        (tween.Get()->*set)(rest);
        tween->set_enabled(false);
    }
}
}  // namespace

// Runs once, before the first tween, so that the value read is the untouched one and not a hover
// or pressed state.
void UIButtonMotion::Init()
{
    mInitDone = true;
    if (!Alive(tweenTarget))
        tweenTarget = transform();
    ReadRest(*tweenTarget);
}

void UIButtonMotion::Start() { mStarted = true; }

void UIButtonMotion::OnEnable()
{
    // Hover may have ended while the button was disabled, so the current state is asked for and
    // tweened to.
    if (mStarted && mHighlighted)
        OnHover(UICamera::IsHighlighted(gameObject()));
}

void UIButtonMotion::OnDisable()
{
    // Before the rest value was read there is nothing to go back to: the
    // target and its tween stay as they are, so the button neither vanishes
    // (a zero scale) nor jumps to the origin.
    if (mInitDone && Alive(tweenTarget))
        RestoreRest(*tweenTarget->gameObject());
}

void UIButtonMotion::Move(Goal goal)
{
    // The easing is set after the tween has begun, and the same way for all kinds of motion.
    if (Ref<UITweener> tween = TweenTowards(*tweenTarget->gameObject(), goal); Alive(tween))
        tween->method = UITweener::Method::EaseInOut;
}

// A disabled button returns before Init, so its rest value is read only when it first reacts. The
// target is tested on every call, since it can be destroyed after Init.
bool UIButtonMotion::ReadyToMove()
{
    if (!enabled())
        return false;
    if (!mInitDone)
        Init();
    return Alive(tweenTarget);
}

void UIButtonMotion::OnPress(bool isPressed)
{
    if (!ReadyToMove())
        return;
    Move(isPressed ? Goal::Pressed : (UICamera::IsHighlighted(gameObject()) ? Goal::Hover : Goal::Rest));
}

void UIButtonMotion::OnHover(bool isOver)
{
    if (!ReadyToMove())
        return;
    Move(isOver ? Goal::Hover : Goal::Rest);
    mHighlighted = isOver;
}

void UIButtonOffset::ReadRest(Transform& target) { mPos = target.localPosition(); }

Ref<UITweener> UIButtonOffset::TweenTowards(GameObject& target, Goal goal)
{
    // Goals start from the rest value, not the current position, so repeated presses do not add
    // up. A rest of (10, 20, 0) with pressed (2, -2, 0) gives (12, 18, 0).
    const Vector3 to = goal == Goal::Hover ? mPos + hover : goal == Goal::Pressed ? mPos + pressed : mPos;
    return TweenPosition::Begin(&target, duration, to);
}

void UIButtonOffset::RestoreRest(GameObject& target) { RestoreOn(target, mPos, &TweenPosition::set_position); }

void UIButtonScale::ReadRest(Transform& target) { mScale = target.localScale(); }

Ref<UITweener> UIButtonScale::TweenTowards(GameObject& target, Goal goal)
{
    // Here hover and pressed are factors per axis: a rest scale of (2, 2, 1) with hover 1.1 gives
    // (2.2, 2.2, 1.1).
    const Vector3 to = goal == Goal::Hover     ? Vector3::Scale(mScale, hover)
                       : goal == Goal::Pressed ? Vector3::Scale(mScale, pressed)
                                               : mScale;
    return TweenScale::Begin(&target, duration, to);
}

void UIButtonScale::RestoreRest(GameObject& target) { RestoreOn(target, mScale, &TweenScale::set_scale); }

void UIButtonRotation::ReadRest(Transform& target) { mRot = target.localRotation(); }

Ref<UITweener> UIButtonRotation::TweenTowards(GameObject& target, Goal goal)
{
    // The Euler angles are multiplied on the right, so they turn the target about its own axes as
    // they lie at rest.
    const Quaternion to = goal == Goal::Hover     ? mRot * Quaternion::Euler(hover)
                          : goal == Goal::Pressed ? mRot * Quaternion::Euler(pressed)
                                                  : mRot;
    return TweenRotation::Begin(&target, duration, to);
}

void UIButtonRotation::RestoreRest(GameObject& target) { RestoreOn(target, mRot, &TweenRotation::set_rotation); }
}  // namespace toolkit

// The settings are registered here for all three kinds, so the derived classes list no fields.
OSTRAC_GAME_CLASS(toolkit::UIButtonMotion, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(tweenTarget, hover, pressed, duration);
}
OSTRAC_GAME_CLASS(toolkit::UIButtonOffset, toolkit::UIButtonMotion) {}
OSTRAC_GAME_CLASS(toolkit::UIButtonScale, toolkit::UIButtonMotion) {}
OSTRAC_GAME_CLASS(toolkit::UIButtonRotation, toolkit::UIButtonMotion) {}
