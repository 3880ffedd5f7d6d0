/*
 * Pans a camera over its content by finger and wheel, leaving the content in place. UIDragCamera
 * sits on items and forwards their input; UIDraggableCamera turns it into local moves and
 * momentum, which Update spends after release. ConstrainToBounds compares the camera's view with
 * mBounds, which therefore have to be measured first, at the press or during the glide.
 */
#include "Managed/Toolkit/Controls/UIDraggableCamera.h"

#include <string>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"

namespace toolkit
{
void UIDraggableCamera::Awake()
{
    mCam = GetComponent<Camera>();
    mTrans = transform();
    if (Alive(rootForBounds))
        return;
    const std::string message = ostrac::Utf8(WispTools::GetHierarchy(gameObject().Get())) + kNoRootError;
    Debug::LogError(String::Create(message.c_str()).Get(), this);
    // Without a root there is nothing to hold the view to, so the camera is switched off and its
    // Update does not run.
    set_enabled(false);
}

void UIDraggableCamera::Start() { mRoot = WispTools::FindInParents<UIRoot>(gameObject().Get()); }

void UIDraggableCamera::DisableSpring()
{
    if (const Ref<SpringPosition> sp = GetComponent<SpringPosition>(); Alive(sp))
        sp->set_enabled(false);
}

void UIDraggableCamera::MoveBy(const Vector2& offset)
{
    const Vector3 pos = mTrans->localPosition();
    // Depth is kept; panning changes x and y alone.
    mTrans->set_localPosition(Vector3(pos.x + offset.x, pos.y + offset.y, pos.z));
}

Vector3 UIDraggableCamera::CalculateConstrainOffset()
{
    if (!Alive(rootForBounds) || rootForBounds->childCount() == 0 || !Alive(mCam))
        return Vector3::zero();
    const Rect rect = mCam->rect();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // The view's corners come from the camera's share of the screen: a rect from 0.5 to 1 on a
    // width of 800 spans pixels 400 to 800.
    const Vector3 bottomLeft = mCam->ScreenToWorldPoint(Vector3(rect.xMin() * width, rect.yMin() * height, 0.0f));
    const Vector3 topRight = mCam->ScreenToWorldPoint(Vector3(rect.xMax() * width, rect.yMax() * height, 0.0f));
    const Vector2 offset =
        WispMath::ConstrainRect(Vector2(mBounds.min().x, mBounds.min().y), Vector2(mBounds.max().x, mBounds.max().y),
                                Vector2(bottomLeft.x, bottomLeft.y), Vector2(topRight.x, topRight.y));
    return Vector3(offset.x, offset.y, 0.0f);
}

bool UIDraggableCamera::ConstrainToBounds(bool immediate)
{
    if (!Alive(mTrans) || !Alive(rootForBounds))
        return false;
    const Vector3 offset = CalculateConstrainOffset();
    // False means nothing had to be corrected. Drag uses the result to decide whether to drop
    // momentum, Update whether to stop the spring.
    if (offset.magnitude() <= 0.0f)
        return false;
    if (immediate)
    {
        mTrans->set_position(mTrans->position() - offset);
        return true;
    }
    const Ref<SpringPosition> sp =
        SpringPosition::Begin(gameObject().Get(), mTrans->position() - offset, kConstrainStrength);
    // Gliding runs on real time, so the spring has to as well, or it would stall while the game's
    // time is stopped. The goal is a world position, hence worldSpace.
    sp->ignoreTimeScale = true;
    sp->worldSpace = true;
    return true;
}

void UIDraggableCamera::Press(bool isPressed)
{
    if (!Alive(rootForBounds))
        return;
    mPressed = isPressed;
    if (isPressed)
    {
        // Measured once for the whole drag, since the camera moves and not the content.
        mBounds = WispMath::CalculateAbsoluteWidgetBounds(rootForBounds.Get());
        mMomentum = Vector2::zero();
        mScroll = 0.0f;
        DisableSpring();
        return;
    }
    if (dragEffect == UIDragObject::DragEffect::MomentumAndSpring)
        ConstrainToBounds(false);
}

void UIDraggableCamera::Drag(Vector2 delta)
{
    if (UICamera::currentTouch)
        UICamera::currentTouch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    // With an adjustment of 2, a delta of (10, 0) becomes (20, 0), and a scale of 1 then moves the
    // camera by -20.
    if (Alive(mRoot))
        delta = delta * mRoot->pixelSizeAdjustment();
    // The camera moves against the finger, so the content follows it.
    const Vector2 offset = Vector2::Scale(delta, Vector2(-scale.x, -scale.y));
    MoveBy(offset);
    // The blend adds 0.67 * 0.01 * momentumAmount of the step: about a third of it at 50.
    mMomentum = Vector2::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    // Without the spring effect the view is put back at once during the drag, and a stopped camera
    // keeps no momentum.
    if (dragEffect != UIDragObject::DragEffect::MomentumAndSpring && ConstrainToBounds(true))
    {
        mMomentum = Vector2::zero();
        mScroll = 0.0f;
    }
}

void UIDraggableCamera::Scroll(float delta)
{
    if (enabled() && WispTools::GetActive(gameObject()))
        mScroll = AddScroll(mScroll, delta, scrollWheelFactor);
}

void UIDraggableCamera::Update()
{
    const float delta = UpdateRealTimeDelta();
    if (mPressed)
    {
        // Repeated on each frame of the press, so a spring begun in the meantime cannot pull
        // against the finger.
        DisableSpring();
        mScroll = 0.0f;
    }
    else
    {
        // A pending 0.5 with a scale of 1 adds 10 to the momentum; the next line then eases the
        // pending amount towards 0.
        mMomentum = mMomentum + scale * (mScroll * 20.0f);
        mScroll = WispMath::SpringLerp(mScroll, 0.0f, 20.0f, delta);
        if (mMomentum.magnitude() > 0.01f)
        {
            MoveBy(WispMath::SpringDampen(mMomentum, 9.0f, delta));
            // A glide started by the wheel may have had no press before it, so the bounds are
            // measured here too.
            mBounds = WispMath::CalculateAbsoluteWidgetBounds(rootForBounds.Get());
            // Effect None snaps back at once; the others start a spring, which is stopped once the
            // view fits.
            if (!ConstrainToBounds(dragEffect == UIDragObject::DragEffect::None))
                DisableSpring();
            // The momentum was already dampened by the move above, so the call at the end is
            // skipped.
            return;
        }
        mScroll = 0.0f;
    }
    // Wears momentum down during a press as well, so a pause before release shortens the glide.
    WispMath::SpringDampen(mMomentum, 9.0f, delta);
}

bool UIDragCamera::Forwards() { return enabled() && WispTools::GetActive(gameObject()) && Alive(draggableCamera); }

void UIDragCamera::Awake()
{
    if (Alive(target))
    {
        if (!Alive(draggableCamera))
        {
            draggableCamera = target->GetComponent<UIDraggableCamera>();
            if (!Alive(draggableCamera))
                draggableCamera = target->gameObject()->AddComponent<UIDraggableCamera>();
        }
        // Cleared whether or not it was needed. The parents are searched only when neither field
        // was set.
        target = nullptr;
    }
    else if (!Alive(draggableCamera))
    {
        draggableCamera = WispTools::FindInParents<UIDraggableCamera>(gameObject().Get());
    }
}

void UIDragCamera::OnPress(bool isPressed)
{
    if (Forwards())
        draggableCamera->Press(isPressed);
}

void UIDragCamera::OnDrag(Vector2 delta)
{
    if (Forwards())
        draggableCamera->Drag(delta);
}

void UIDragCamera::OnScroll(float delta)
{
    if (Forwards())
        draggableCamera->Scroll(delta);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIDraggableCamera, toolkit::IgnoreTimeScale)
{
    OSTRAC_FIELDS(rootForBounds, scale, scrollWheelFactor, dragEffect, momentumAmount);
}
OSTRAC_GAME_CLASS(toolkit::UIDragCamera, toolkit::IgnoreTimeScale)
{
    OSTRAC_FIELDS(draggableCamera);
    // The attribute has the private target serialized, so a value set in a scene reaches Awake.
    OSTRAC_FIELDS(target).Private().Attribute<MoxelEngine::SerializeField>();
}
