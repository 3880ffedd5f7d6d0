/*
 * Turns presses, drags and wheel steps into panel movement, and keeps the scroll bars matched to
 * it. Press decides whether the contents may move and sets up the drag plane, Drag moves them and
 * builds momentum, and LateUpdate spends that momentum once the press ends. These moves pass
 * through MoveRelative, while bar changes, resets and repositioning go through SetDragAmount. The
 * bounds are cached behind mCalculatedBounds, which must be cleared when the contents change.
 * mShouldMove gates dragging and gliding, and mIgnoreCallbacks separates the panel's own bar
 * updates from the user's.
 */
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPanel.h"
#include "Managed/Toolkit/Controls/UIDragObject.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
namespace
{
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Vector4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Fades a bar towards shown or hidden by this step's share.
void FadeBar(const Ref<UIScrollBar>& bar, bool wanted, float delta)
{
    // Both bars are optional, so a missing one is simply skipped.
    if (!Alive(bar))
        return;
    // At these rates a full fade in takes 1/6 of a second and a full fade out 1/3, whatever the
    // frame rate.
    const float alpha = Mathf::Clamp01(bar->alpha() + (wanted ? delta * 6.0f : -delta * 3.0f));
    if (bar->alpha() != alpha)
        bar->set_alpha(alpha);
}
}  // namespace

bool UIDraggablePanel::Clips() const { return Alive(mPanel) && mPanel->clipping() != UIDrawCall::Clipping::None; }

bool UIDraggablePanel::SoftClips() const
{
    return Alive(mPanel) && mPanel->clipping() == UIDrawCall::Clipping::SoftClip;
}

// False also covers a missing panel, so callers use this as their guard before they read mPanel.
// It has to run before any arithmetic whose result is written to the transform or clip range,
// since a single NaN there would persist in every later move.
bool UIDraggablePanel::FiniteGeometry()
{
    if (!Alive(mPanel))
        return false;
    const Bounds b = bounds();
    const Vector2 softness = mPanel->clipSoftness();
    if (Finite(b.min()) && Finite(b.max()) && Finite(mPanel->clipRange()) && std::isfinite(softness.x) &&
        std::isfinite(softness.y))
        return true;
    // The flag is not cleared again here, so a panel that stays broken logs once instead of every
    // frame.
    if (!mWarnedNonFinite)
    {
        mWarnedNonFinite = true;
        const std::string message = kNonFiniteWarning + ostrac::Utf8(WispTools::GetHierarchy(gameObject().Get()));
        Debug::LogWarning(String::Create(message.c_str()).Get(), this);
    }
    return false;
}

// Measured relative to the panel's own transform, so sliding the panel does not make the cached
// value stale. Adding, removing or moving widgets does.
Bounds UIDraggablePanel::bounds()
{
    if (!mCalculatedBounds)
    {
        mCalculatedBounds = true;
        if (!Alive(mTrans))
            mTrans = transform();
        mBounds = WispMath::CalculateRelativeWidgetBounds(mTrans.Get(), mTrans.Get());
    }
    return mBounds;
}

// The soft border counts on both sides: contents 380 wide with a softness of 10 need 400, so they
// can scroll in a clip window 390 wide.
bool UIDraggablePanel::shouldMoveHorizontally()
{
    if (!Alive(mPanel))
        return false;
    float width = bounds().size().x;
    if (SoftClips())
        width += mPanel->clipSoftness().x * 2.0f;
    return width > mPanel->clipRange().z;
}

bool UIDraggablePanel::shouldMoveVertically()
{
    if (!Alive(mPanel))
        return false;
    float height = bounds().size().y;
    if (SoftClips())
        height += mPanel->clipSoftness().y * 2.0f;
    return height > mPanel->clipRange().w;
}

// Looks the panel up again if it is gone, then lets FiniteGeometry reject a missing or unusable
// one before the clip range is read. With disableDragIfFits off, finite geometry alone is enough.
bool UIDraggablePanel::shouldMove()
{
    if (!Alive(mPanel))
        mPanel = GetComponent<UIPanel>();
    if (!FiniteGeometry())
        return false;
    if (!disableDragIfFits)
        return true;
    const Vector4 clip = mPanel->clipRange();
    const Bounds b = bounds();
    // A clip size of zero falls back to the screen's size on that axis.
    const float hx = clip.z == 0.0f ? static_cast<float>(Screen::width()) : clip.z * 0.5f;
    const float hy = clip.w == 0.0f ? static_cast<float>(Screen::height()) : clip.w * 0.5f;
    // Compares edges, not sizes, so contents small enough to fit can still be dragged when they
    // lie partly outside. With the clip centred on 0 and 200 wide, hx is 100, and contents from
    // -90 to 120 pass the right edge. An axis whose scale is 0 never counts.
    if (!Mathf::Approximately(scale.x, 0.0f) && (b.min().x < clip.x - hx || b.max().x > clip.x + hx))
        return true;
    if (!Mathf::Approximately(scale.y, 0.0f) && (b.min().y < clip.y - hy || b.max().y > clip.y + hy))
        return true;
    return false;
}

// Setting mShouldMove as well lets LateUpdate glide with this momentum without a press coming
// first.
void UIDraggablePanel::set_currentMomentum(const Vector3& value)
{
    mMomentum = value;
    mShouldMove = true;
}

void UIDraggablePanel::Awake()
{
    mTrans = transform();
    mPanel = GetComponent<UIPanel>();
}

void UIDraggablePanel::Start()
{
    // The bars get their first values before the handlers below are attached.
    UpdateScrollbars(true);
    if (Alive(horizontalScrollBar))
    {
        // Combined with the existing delegate, so handlers that others put on the bar keep
        // working.
        horizontalScrollBar->onChange = UIScrollBar::OnScrollBarChange::Combine(
            horizontalScrollBar->onChange,
            UIScrollBar::OnScrollBarChange::Create(this, &UIDraggablePanel::OnHorizontalBar));
        horizontalScrollBar->set_alpha(showScrollBars == ShowCondition::Always || shouldMoveHorizontally() ? 1.0f
                                                                                                           : 0.0f);
    }
    if (Alive(verticalScrollBar))
    {
        verticalScrollBar->onChange = UIScrollBar::OnScrollBarChange::Combine(
            verticalScrollBar->onChange,
            UIScrollBar::OnScrollBarChange::Create(this, &UIDraggablePanel::OnVerticalBar));
        verticalScrollBar->set_alpha(showScrollBars == ShowCondition::Always || shouldMoveVertically() ? 1.0f : 0.0f);
    }
}

// Handles both ends of a press. The bounds are measured afresh each time, so contents that changed
// since the last press are taken into account.
void UIDraggablePanel::Press(bool pressed)
{
    if (!enabled() || !WispTools::GetActive(gameObject()))
        return;
    // Only the touch that owns the drag ends it; the release of another finger leaves mDragID
    // alone.
    if (!pressed && mDragID == UICamera::currentTouchID)
        mDragID = kNoDrag;
    mCalculatedBounds = false;
    mShouldMove = shouldMove();
    if (!mShouldMove)
        return;
    mPressed = pressed;
    if (pressed)
    {
        // Touching the panel stops a running glide, wheel motion and spring, so the contents hold
        // still under the finger.
        mMomentum = Vector3::zero();
        mScroll = 0.0f;
        DisableSpring();
        mLastPos = UICamera::lastHit.point();
        // The plane goes through the touched point and faces along the panel's own axis, so drags
        // follow a rotated panel too.
        mPlane = MoxelEngine::Plane(mTrans->rotation() * Vector3::back(), mLastPos);
        return;
    }
    // With the spring effect the contents may be pulled past an edge during the drag and are
    // brought back only on release. The other effects are held at the edge in Drag.
    if (restrictWithinPanel && Clips() && dragEffect == DragEffect::MomentumAndSpring)
        RestrictWithinBounds(false);
    if (onDragFinished)
        onDragFinished->Invoke();
}

void UIDraggablePanel::Drag()
{
    if (!enabled() || !WispTools::GetActive(gameObject()) || !mShouldMove)
        return;
    // The first drag step claims the panel for its touch, which is also what shows bars set to
    // WhenDragging.
    if (mDragID == kNoDrag)
        mDragID = UICamera::currentTouchID;
    Vector3 offset;
    if (!DragStep(mPlane, *mTrans, scale, mLastPos, offset))
        return;
    // Adds 0.67 of the scaled step to the momentum. With momentumAmount at 35, a step of 10 adds
    // 10 * 0.35 * 0.67 = 2.345.
    mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    MoveAbsolute(offset);
    if (restrictWithinPanel && Clips() && dragEffect != DragEffect::MomentumAndSpring)
        RestrictWithinBounds(true);
}

// Moves nothing itself: it collects the wheel in mScroll, which LateUpdate turns into momentum. A
// scrollWheelFactor of 0 turns the wheel off.
void UIDraggablePanel::Scroll(float delta)
{
    if (!enabled() || !WispTools::GetActive(gameObject()) || scrollWheelFactor == 0.0f)
        return;
    DisableSpring();
    mShouldMove = shouldMove();
    mScroll = AddScroll(mScroll, delta, scrollWheelFactor);
}

void UIDraggablePanel::LateUpdate()
{
    if (Alive(mPanel) && mPanel->changedLastFrame())
        UpdateScrollbars(true);
    // Comes before the isPlaying test, so a requested reposition is also carried out outside play
    // mode.
    if (repositionClipping)
    {
        repositionClipping = false;
        mCalculatedBounds = false;
        SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, true);
    }
    if (!Application::isPlaying())
        return;
    const float delta = UpdateRealTimeDelta();
    if (showScrollBars != ShowCondition::Always)
    {
        bool wantV = false;
        bool wantH = false;
        // WhenDragging wants the bars only while a touch holds the panel; OnlyIfNeeded asks on
        // each frame whether the contents overflow.
        if (showScrollBars != ShowCondition::WhenDragging || mDragID != kNoDrag)
        {
            wantV = shouldMoveVertically();
            wantH = shouldMoveHorizontally();
        }
        FadeBar(verticalScrollBar, wantV, delta);
        FadeBar(horizontalScrollBar, wantH, delta);
    }
    if (mShouldMove && !mPressed)
    {
        // The scroll wheel feeds the momentum.
        mMomentum = mMomentum - scale * (mScroll * 0.05f);
        if (mMomentum.magnitude() > 0.0001f)
        {
            mScroll = WispMath::SpringLerp(mScroll, 0.0f, 20.0f, delta);
            const Vector3 offset = WispMath::SpringDampen(mMomentum, 9.0f, delta);
            MoveAbsolute(offset);
            // With the spring effect this starts a spring; otherwise it moves the contents back at
            // once and clears the momentum.
            if (restrictWithinPanel && Clips())
                RestrictWithinBounds(false);
            // The momentum was already dampened for this frame, so falling through would decay it
            // twice.
            return;
        }
        // Too slow to notice: both values go to exactly zero, so the glide ends instead of
        // creeping on.
        mScroll = 0.0f;
        mMomentum = Vector3::zero();
    }
    else
    {
        mScroll = 0.0f;
    }
    // Momentum gathered while pressed keeps decaying.
    WispMath::SpringDampen(mMomentum, 9.0f, delta);
}

void UIDraggablePanel::UpdateScrollbars(bool recalculateBounds)
{
    if (!Alive(mPanel))
        return;
    // Without bars there is nothing to show, but the request to drop the cached bounds is still
    // honoured for the next reader.
    if (!Alive(horizontalScrollBar) && !Alive(verticalScrollBar))
    {
        if (recalculateBounds)
            mCalculatedBounds = false;
        return;
    }
    if (recalculateBounds)
    {
        mCalculatedBounds = false;
        mShouldMove = shouldMove();
    }
    if (!FiniteGeometry())
        return;
    const Bounds b = bounds();
    Vector2 bmin(b.min().x, b.min().y);
    Vector2 bmax(b.max().x, b.max().y);
    if (SoftClips())
    {
        const Vector2 softness = mPanel->clipSoftness();
        bmin = bmin - softness;
        bmax = bmax + softness;
    }
    const Vector4 clip = mPanel->clipRange();
    if (Alive(horizontalScrollBar) && bmax.x > bmin.x)
    {
        // The numerators use the bounds without the softness; only the width has it.
        const float ext = clip.z * 0.5f;
        const float width = bmax.x - bmin.x;
        // lo and hi are the shares of the contents hidden before and after the window. For
        // contents from 0 to 400 and a hard clip 200 wide centred on 150, lo is 50/400 = 0.125 and
        // hi is 150/400 = 0.375. The bar size is then 0.5 and the value 0.125/0.5 = 0.25.
        const float lo = Mathf::Clamp01((clip.x - ext - b.min().x) / width);
        const float hi = Mathf::Clamp01((b.max().x - ext - clip.x) / width);
        const float sum = lo + hi;
        // Without this flag, a change reported by the bar would come back through OnHorizontalBar
        // as a request to scroll.
        mIgnoreCallbacks = true;
        horizontalScrollBar->set_barSize(1.0f - sum);
        // When almost nothing is hidden the value is 0, which avoids dividing by a sum near zero.
        horizontalScrollBar->set_scrollValue(sum > 0.001f ? lo / sum : 0.0f);
        mIgnoreCallbacks = false;
    }
    if (Alive(verticalScrollBar) && bmax.y > bmin.y)
    {
        const float ext = clip.w * 0.5f;
        const float height = bmax.y - bmin.y;
        const float lo = Mathf::Clamp01((clip.y - ext - bmin.y) / height);
        const float hi = Mathf::Clamp01((bmax.y - ext - clip.y) / height);
        const float sum = lo + hi;
        mIgnoreCallbacks = true;
        verticalScrollBar->set_barSize(1.0f - sum);
        // The vertical value is 0 at the top.
        verticalScrollBar->set_scrollValue(sum > 0.001f ? 1.0f - lo / sum : 0.0f);
        mIgnoreCallbacks = false;
    }
}

// With updateScrollbars set, only the clip window moves over the contents and the bars follow.
// Without it the transform moves against the window, which keeps its place on screen, and the bars
// are left alone because they are usually the source of the call.
void UIDraggablePanel::SetDragAmount(float x, float y, bool updateScrollbars)
{
    DisableSpring();
    if (!FiniteGeometry())
        return;
    const Bounds b = bounds();
    // Contents with no width or no height give no range to scroll through.
    if (b.min().x == b.max().x || b.min().y == b.max().y)
        return;
    Vector4 cr = mPanel->clipRange();
    const float hx = cr.z * 0.5f;
    const float hy = cr.w * 0.5f;
    // These are the clip centres at which the window touches each edge of the contents. For
    // contents from 0 to 400 and a window 200 wide, left is 100 and right 300, so an x of 0.25
    // centres the clip on 150.
    float left = b.min().x + hx;
    float right = b.max().x - hx;
    float bottom = b.min().y + hy;
    float top = b.max().y - hy;
    if (SoftClips())
    {
        const Vector2 softness = mPanel->clipSoftness();
        left -= softness.x;
        right += softness.x;
        bottom -= softness.y;
        top += softness.y;
    }
    const float ox = Mathf::Lerp(left, right, x);
    // Runs from top to bottom, so 0 is the top, matching the vertical bar's value.
    const float oy = Mathf::Lerp(top, bottom, y);
    if (!updateScrollbars)
    {
        Vector3 pos = mTrans->localPosition();
        if (scale.x != 0.0f)
            pos.x += cr.x - ox;
        if (scale.y != 0.0f)
            pos.y += cr.y - oy;
        mTrans->set_localPosition(pos);
    }
    cr.x = ox;
    cr.y = oy;
    mPanel->set_clipRange(cr);
    if (updateScrollbars)
        UpdateScrollbars(false);
}

// The first call moves the transform and clip range together; the second finds the clip already in
// place and brings the bars up to date.
void UIDraggablePanel::ResetPosition()
{
    mCalculatedBounds = false;
    SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, false);
    SetDragAmount(relativePositionOnReset.x, relativePositionOnReset.y, true);
}

// Returns true when a correction was needed, whether it was made at once or handed to a spring.
bool UIDraggablePanel::RestrictWithinBounds(bool instant)
{
    if (!Alive(mPanel))
        return false;
    const Bounds b = bounds();
    const Vector3 constraint =
        mPanel->CalculateConstrainOffset(Vector2(b.min().x, b.min().y), Vector2(b.max().x, b.max().y));
    if (constraint.magnitude() <= 0.001f)
        return false;
    if (!instant && dragEffect == DragEffect::MomentumAndSpring)
    {
        SpringPanel::Begin(mPanel->gameObject().Get(), mTrans->localPosition() + constraint, kRestrictStrength);
        return true;
    }
    MoveRelative(constraint);
    // The push that carried the contents over the edge is dropped, or the next frame would carry
    // them out again.
    mMomentum = Vector3::zero();
    mScroll = 0.0f;
    return true;
}

// Takes an offset in the parent's space. With no rotation and a scale of 1, moving by 10 in x puts
// the transform at +10 and the clip centre at -10, so the window's place in the parent does not
// change.
void UIDraggablePanel::MoveRelative(const Vector3& relative)
{
    mTrans->set_localPosition(mTrans->localPosition() + relative);
    Vector4 cr = mPanel->clipRange();
    cr.x -= relative.x;
    cr.y -= relative.y;
    mPanel->set_clipRange(cr);
    UpdateScrollbars(false);
}

// Subtracting the converted origin cancels the transform's own position, so a world offset becomes
// a local one instead of being treated as a point.
void UIDraggablePanel::MoveAbsolute(const Vector3& absolute)
{
    const Vector3 a = mTrans->InverseTransformPoint(absolute);
    const Vector3 b = mTrans->InverseTransformPoint(Vector3::zero());
    MoveRelative(a - b);
}

void UIDraggablePanel::DisableSpring()
{
    if (const Ref<SpringPanel> sp = GetComponent<SpringPanel>(); Alive(sp))
        sp->set_enabled(false);
}

// Reads both bars even if one changed, so the other axis keeps its position. A missing bar counts
// as 0, the left or top edge.
void UIDraggablePanel::OnHorizontalBar(UIScrollBar*)
{
    if (mIgnoreCallbacks)
        return;
    SetDragAmount(Alive(horizontalScrollBar) ? horizontalScrollBar->scrollValue() : 0.0f,
                  Alive(verticalScrollBar) ? verticalScrollBar->scrollValue() : 0.0f, false);
}

void UIDraggablePanel::OnVerticalBar(UIScrollBar* bar) { OnHorizontalBar(bar); }
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIDraggablePanel::DragEffect, "UIDraggablePanel/DragEffect");
OSTRAC_GAME_ENUM(toolkit::UIDraggablePanel::ShowCondition, "UIDraggablePanel/ShowCondition");
OSTRAC_GAME_CLASS(toolkit::UIDraggablePanel::OnDragFinished, ostrac::MulticastDelegate,
                  "UIDraggablePanel/OnDragFinished")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UIDraggablePanel, toolkit::IgnoreTimeScale)
{
    // Only the settings are listed; running state such as momentum and cached bounds is not.
    OSTRAC_FIELDS(restrictWithinPanel, disableDragIfFits, dragEffect, scale, scrollWheelFactor, momentumAmount,
                  relativePositionOnReset, repositionClipping, horizontalScrollBar, verticalScrollBar, showScrollBars,
                  onDragFinished);
}
