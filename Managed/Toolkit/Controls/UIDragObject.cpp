/*
 * Turns touch drags and wheel steps into movement of a target transform. A press fixes a plane and
 * a first point; each drag step then runs through DragStep, moves the target and feeds the
 * momentum that LateUpdate spends once the finger is up. mBounds holds the target's extent
 * relative to the panel and has to follow the target, because the constraints are worked out from
 * it.
 */
#include "Managed/Toolkit/Controls/UIDragObject.h"

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
bool DragStep(const MoxelEngine::Plane& plane, Transform& axes, const Vector3& scale, Vector3& lastPos, Vector3& offset)
{
    const Ref<UICamera::MouseOrTouch> touch = UICamera::currentTouch;
    if (!touch || !Alive(UICamera::currentCamera))
        return false;
    touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    const MoxelEngine::Ray ray = UICamera::currentCamera->ScreenPointToRay(Vector3(touch->pos.x, touch->pos.y, 0.0f));
    float dist = 0.0f;
    if (!plane.Raycast(ray, dist))
        return false;
    const Vector3 point = ray.GetPoint(dist);
    // Measured from the previous hit, so each call yields one step and not the whole drag. On a
    // miss lastPos stays as it was.
    offset = point - lastPos;
    lastPos = point;
    if (offset.x != 0.0f || offset.y != 0.0f)
    {
        offset = axes.InverseTransformDirection(offset);
        // With unrotated axes and a scale of (1, 0, 1), an offset of (3, 4, 0) becomes (3, 0, 0).
        offset.Scale(scale);
        offset = axes.TransformDirection(offset);
    }
    return true;
}

float AddScroll(float pending, float delta, float factor)
{
    // With factor 1 and a delta of 0.1, a pending 0.2 grows to 0.3, while a pending -0.2 is
    // dropped and leaves 0.1.
    if (Mathf::Sign(pending) != Mathf::Sign(delta))
        pending = 0.0f;
    return pending + delta * factor;
}

bool UIDragObject::Takes() { return enabled() && WispTools::GetActive(gameObject()) && Alive(target); }

bool UIDragObject::Clips() const { return Alive(mPanel) && mPanel->clipping() != UIDrawCall::Clipping::None; }

void UIDragObject::DisableTargetSpring()
{
    if (const Ref<SpringPosition> sp = target->GetComponent<SpringPosition>(); Alive(sp))
        sp->set_enabled(false);
}

void UIDragObject::FindPanel()
{
    mPanel = Alive(target) ? UIPanel::Find(target, false) : nullptr;
    // Turning the restriction off lets OnPress use mPanel without a test wherever the flag is
    // still set.
    if (!Alive(mPanel))
        restrictWithinPanel = false;
}

void UIDragObject::OnPress(bool pressed)
{
    if (!Takes())
        return;
    mPressed = pressed;
    if (pressed)
    {
        if (restrictWithinPanel && !Alive(mPanel))
            FindPanel();
        if (restrictWithinPanel)
            mBounds = WispMath::CalculateRelativeWidgetBounds(mPanel->cachedTransform().Get(), target.Get());
        mMomentum = Vector3::zero();
        mScroll = 0.0f;
        DisableTargetSpring();
        // Starting at the touched point keeps the target from jumping on the first drag step.
        mLastPos = UICamera::lastHit.point();
        Ref<Transform> facing = Alive(mPanel) ? mPanel->cachedTransform() : nullptr;
        if (!Alive(facing) && Alive(UICamera::currentCamera))
            facing = UICamera::currentCamera->transform();
        const Quaternion rotation = Alive(facing) ? facing->rotation() : Quaternion::identity();
        // The plane passes through the touched point and faces as the panel does, or as the camera
        // does without a panel.
        mPlane = MoxelEngine::Plane(rotation * Vector3::back(), mLastPos);
        return;
    }
    // The other effects were held at the bounds during the drag, so only this one needs bringing
    // back on release.
    if (restrictWithinPanel && Clips() && dragEffect == DragEffect::MomentumAndSpring)
        mPanel->ConstrainTargetToBounds(target, mBounds, false);
}

void UIDragObject::OnDrag(Vector2)
{
    if (!Takes())
        return;
    Vector3 offset;
    if (!DragStep(mPlane, *target, scale, mLastPos, offset))
        return;
    // With a momentumAmount of 35, each step adds 0.35 * 0.67, about 0.23 of its offset.
    if (dragEffect != DragEffect::None)
        mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    if (!restrictWithinPanel)
    {
        target->set_position(target->position() + offset);
        return;
    }
    const Vector3 before = target->localPosition();
    target->set_position(target->position() + offset);
    // Shifted by the target's local movement instead of being measured again on each step.
    mBounds.set_center(mBounds.center() + (target->localPosition() - before));
    if (dragEffect != DragEffect::MomentumAndSpring && Clips() &&
        mPanel->ConstrainTargetToBounds(target, mBounds, true))
    {
        // A target stopped at the edge must not push on after release.
        mMomentum = Vector3::zero();
        mScroll = 0.0f;
    }
}

void UIDragObject::OnScroll(float delta)
{
    if (enabled() && WispTools::GetActive(gameObject()))
        mScroll = AddScroll(mScroll, delta, scrollWheelFactor);
}

void UIDragObject::LateUpdate()
{
    // Runs before the early returns, so the time is taken on each frame, even without a target.
    const float delta = UpdateRealTimeDelta();
    if (!Alive(target))
        return;
    if (mPressed)
    {
        DisableTargetSpring();
        mScroll = 0.0f;
    }
    else
    {
        // The wheel acts through momentum: a pending 2 with a scale of 1 adds -0.1 on that axis.
        mMomentum = mMomentum + scale * (mScroll * -0.05f);
        mScroll = WispMath::SpringLerp(mScroll, 0.0f, 20.0f, delta);
        if (mMomentum.magnitude() > 0.0001f)
        {
            if (!Alive(mPanel))
                FindPanel();
            if (Alive(mPanel))
            {
                target->set_position(target->position() + WispMath::SpringDampen(mMomentum, 9.0f, delta));
                if (restrictWithinPanel && Clips())
                {
                    // The glide moved the target without shifting mBounds, so they are measured
                    // anew.
                    mBounds = WispMath::CalculateRelativeWidgetBounds(mPanel->cachedTransform().Get(), target.Get());
                    // With nothing to correct, a spring left from an earlier frame is stopped.
                    if (!mPanel->ConstrainTargetToBounds(target, mBounds, dragEffect == DragEffect::None))
                        DisableTargetSpring();
                }
                // SpringDampen has already worn the momentum down for this frame; going on would
                // do it twice.
                return;
            }
        }
        else
        {
            mScroll = 0.0f;
        }
    }
    // Also reached while pressed, so a finger held still before release leaves little glide.
    WispMath::SpringDampen(mMomentum, 9.0f, delta);
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIDragObject::DragEffect, "UIDragObject/DragEffect");
OSTRAC_GAME_CLASS(toolkit::UIDragObject, toolkit::IgnoreTimeScale)
{
    OSTRAC_FIELDS(target, scale, scrollWheelFactor, restrictWithinPanel, dragEffect, momentumAmount);
}
