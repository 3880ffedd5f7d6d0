// The buttons that tween their target's transform when hovered or pressed:
// UIButtonOffset (local position), UIButtonScale (local scale) and
// UIButtonRotation (local rotation). UIButtonMotion holds what they share:
// the rest value is read at the first hover or press, and the goal on
// hover, press and release is the rest value changed by hover or pressed.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIButtonMotion : public MonoBehaviour
{
public:
    Ref<Transform> tweenTarget;
    Vector3 hover = Vector3::zero();
    Vector3 pressed = Vector3::zero();
    float duration = 0.2f;

    void Start();
    void OnEnable();
    void OnDisable();
    void OnPress(bool isPressed);
    void OnHover(bool isOver);

protected:
    OSTRAC_REGISTRATION_ACCESS;

    enum class Goal
    {
        Rest,
        Hover,
        Pressed,
    };

    virtual void ReadRest(Transform& target) = 0;
    // The tween that carries the target towards the goal.
    virtual Ref<UITweener> TweenTowards(GameObject& target, Goal goal) = 0;
    // Puts the rest value on the target's tween, if it has one, and disables it.
    virtual void RestoreRest(GameObject& target) = 0;

private:
    void Init();
    // Enabled, initialised and with a live target to move.
    bool ReadyToMove();
    void Move(Goal goal);

    bool mInitDone = false;
    bool mStarted = false;
    bool mHighlighted = false;
};

class UIButtonOffset : public UIButtonMotion
{
public:
    UIButtonOffset() { pressed = Vector3(2.0f, -2.0f, 0.0f); }

protected:
    void ReadRest(Transform& target) override;
    Ref<UITweener> TweenTowards(GameObject& target, Goal goal) override;
    void RestoreRest(GameObject& target) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    Vector3 mPos = Vector3::zero();
};

class UIButtonScale : public UIButtonMotion
{
public:
    UIButtonScale()
    {
        hover = Vector3(1.1f, 1.1f, 1.1f);
        pressed = Vector3(1.05f, 1.05f, 1.05f);
    }

protected:
    void ReadRest(Transform& target) override;
    Ref<UITweener> TweenTowards(GameObject& target, Goal goal) override;
    void RestoreRest(GameObject& target) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    Vector3 mScale = Vector3::zero();
};

class UIButtonRotation : public UIButtonMotion
{
public:
protected:
    void ReadRest(Transform& target) override;
    Ref<UITweener> TweenTowards(GameObject& target, Goal goal) override;
    void RestoreRest(GameObject& target) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    Quaternion mRot = Quaternion::identity();
};
}  // namespace toolkit
