// The panel's clip rectangle: its settings and what changing them sets off,
// the hand-over to the draw calls, the visibility tests that cull widgets
// wholly outside it, and the offsets that keep content inside it.
#include <algorithm>
#include <cmath>

#include "Managed/Engine/Screen.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
namespace
{
// How hard a panel springs dragged content back inside its clip area.
constexpr float kConstrainStrength = 13.0f;
// The culling timer's state before any change of the range.
constexpr float kNeverChanged = 0.0f;
// Differs from kNeverChanged, so the next change takes the timed branch, yet is so small that, as
// a time since startup, it has practically always passed already.
constexpr float kFirstChange = 0.001f;

// Refuses zero, negative, infinite and NaN halves alike, so a clipping mode reaches the draw calls
// only with a rectangle that can be divided by.
bool IsUsableHalfSize(float half) { return std::isfinite(half) && half > 0.0f; }
}  // namespace

void UIPanel::set_clipping(UIDrawCall::Clipping value)
{
    // An unchanged mode costs nothing; a new one can show or hide widgets that did not move, so it
    // also asks for a visibility check.
    if (mClipping == value)
        return;
    mCheckVisibility = true;
    mClipping = value;
    UpdateDrawcalls();
}

void UIPanel::set_clipRange(const Vector4& value)
{
    if (mClipRange == value)
        return;
    // The first change stores 0.001 and starts no real wait. Later ones push the time ahead: a
    // change at 12.0 s stores 12.15, another at 12.1 s moves it to 12.25.
    mCullTime = mCullTime == kNeverChanged ? kFirstChange : Time::realtimeSinceStartup() + kCullSuspension;
    mCheckVisibility = true;
    mClipRange = value;
    // Must follow the assignment, because UpdateDrawcalls reads mClipRange.
    UpdateDrawcalls();
}

void UIPanel::set_clipSoftness(const Vector2& value)
{
    if (mClipSoftness == value)
        return;
    // No visibility check is requested: the tests compare against mMin and mMax, which ignore the
    // softness.
    mClipSoftness = value;
    UpdateDrawcalls();
}

void UIPanel::UpdateDrawcalls()
{
    Vector4 range = Vector4::zero();
    // Draw calls take a centre and half sizes, so a stored (0, 0, 400, 300) goes out as (0, 0,
    // 200, 150).
    if (mClipping != UIDrawCall::Clipping::None)
        range = Vector4(mClipRange.x, mClipRange.y, mClipRange.z * 0.5f, mClipRange.w * 0.5f);
    // Still zero when clipping is off or the stored width is 0; half the screen's width then
    // stands in. The height below is handled separately, so one stored size can be kept while the
    // other falls back.
    if (range.z == 0.0f)
        range.z = static_cast<float>(Screen::width()) * 0.5f;
    if (range.w == 0.0f)
        range.w = static_cast<float>(Screen::height()) * 0.5f;
    if (WispMath::UsesHalfPixelOffset())
    {
        range.x -= 0.5f;
        range.y += 0.5f;
    }
    // A range that cannot be divided by (a negative size stored in a scene)
    // draws unclipped; the panel's own culling keeps the stored rectangle.
    const UIDrawCall::Clipping clipping =
        IsUsableHalfSize(range.z) && IsUsableHalfSize(range.w) ? mClipping : UIDrawCall::Clipping::None;
    const Ref<Transform> t = cachedTransform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    const Vector3 scale = t->lossyScale();
    const BetterList<Ref<UIDrawCall>>& calls = drawCalls();
    for (int32_t i = 0; i < calls.size; ++i)
    {
        UIDrawCall& call = *calls.buffer[i];
        call.set_clipping(clipping);
        call.set_clipRange(range);
        call.set_clipSoftness(mClipSoftness);
        call.set_depthPass(depthPass);
        // The meshes hold vertices in the panel's space, so each draw call has to share the
        // panel's placement. The world scale is written as a local one, which matches only while
        // the draw call has no scaled parent.
        const Ref<Transform> callTransform = call.cachedTransform();
        callTransform->set_position(position);
        callTransform->set_rotation(rotation);
        callTransform->set_localScale(scale);
    }
}

void UIPanel::UpdateTransformMatrix(bool always)
{
    const float now = Time::realtimeSinceStartup();
    // Many visibility tests in one frame share one matrix and one set of corners. A clock reading
    // of 0 never counts as cached, since mMatrixTime also starts at 0 and nothing may have been
    // computed yet.
    if (!always && now != 0.0f && now == mMatrixTime)
        return;
    mMatrixTime = now;
    mWorldToLocal = cachedTransform()->worldToLocalMatrix();
    // The corners keep their previous values here; the visibility tests don't read them without
    // clipping.
    if (mClipping == UIDrawCall::Clipping::None)
        return;
    Vector2 size(mClipRange.z, mClipRange.w);
    // Zero means the full view: the panel's camera if it is alive, otherwise the screen.
    if (size.x == 0.0f)
        size.x = static_cast<float>(Alive(mCam) ? mCam->pixelWidth() : Screen::width());
    if (size.y == 0.0f)
        size.y = static_cast<float>(Alive(mCam) ? mCam->pixelHeight() : Screen::height());
    size = size * 0.5f;
    // A range of (10, 20, 200, 100) gives corners (-90, -30) and (110, 70).
    mMin = Vector2(mClipRange.x - size.x, mClipRange.y - size.y);
    mMax = Vector2(mClipRange.x + size.x, mClipRange.y + size.y);
}

bool UIPanel::IsVisible(const Vector3& worldPos)
{
    if (mClipping == UIDrawCall::Clipping::None)
        return true;
    UpdateTransformMatrix(false);
    const Vector3 p = mWorldToLocal.MultiplyPoint3x4(worldPos);
    // Points exactly on the border count as visible.
    return !(p.x < mMin.x || p.y < mMin.y || p.x > mMax.x || p.y > mMax.y);
}

bool UIPanel::IsVisible(UIWidget& w)
{
    // The cheap tests come first and apply even without clipping, so a disabled, inactive or fully
    // faded widget is hidden under any mode.
    if (!w.enabled() || !WispTools::GetActive(w.gameObject()) || w.color().a < kVisibleAlpha)
        return false;
    if (mClipping == UIDrawCall::Clipping::None)
        return true;
    const Vector2 size = w.relativeSize();
    // b is the top-left corner and a the bottom-right one, in the widget's own space. A centred
    // widget of size 1 by 1 gets b = (-0.5, 0.5) and a = (0.5, -0.5).
    const Vector2 b = Vector2::Scale(w.pivotOffset(), size);
    const Vector2 a(b.x + size.x, b.y - size.y);
    const Ref<Transform> t = w.cachedTransform();
    return IsVisible(t->TransformPoint(Vector3(a.x, a.y, 0.0f)), t->TransformPoint(Vector3(a.x, b.y, 0.0f)),
                     t->TransformPoint(Vector3(b.x, a.y, 0.0f)), t->TransformPoint(Vector3(b.x, b.y, 0.0f)));
}

bool UIPanel::IsVisible(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d)
{
    UpdateTransformMatrix(false);
    const Vector3 corners[] = {mWorldToLocal.MultiplyPoint3x4(a), mWorldToLocal.MultiplyPoint3x4(b),
                               mWorldToLocal.MultiplyPoint3x4(c), mWorldToLocal.MultiplyPoint3x4(d)};
    // Starts from a real corner instead of zero, which would stretch the box to the panel's
    // origin.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& corner : corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Compares bounding boxes, so a widget larger than the clip area is visible although all its
    // corners lie outside. A rotated one may be kept when only its box touches the area, but none
    // that overlaps is culled.
    return !(maxX < mMin.x || maxY < mMin.y || minX > mMax.x || minY > mMax.y);
}

Vector3 UIPanel::CalculateConstrainOffset(const Vector2& min, const Vector2& max)
{
    const Vector2 half(mClipRange.z * 0.5f, mClipRange.w * 0.5f);
    Vector2 minArea(mClipRange.x - half.x, mClipRange.y - half.y);
    Vector2 maxArea(mClipRange.x + half.x, mClipRange.y + half.y);
    // Content must stay clear of the faded border. With a range of (0, 0, 400, 300) and softness
    // (40, 40), the area shrinks from ±200 by ±150 to ±160 by ±110.
    if (mClipping == UIDrawCall::Clipping::SoftClip)
    {
        minArea = minArea + mClipSoftness;
        maxArea = maxArea - mClipSoftness;
    }
    const Vector2 offset = WispMath::ConstrainRect(min, max, minArea, maxArea);
    return Vector3(offset.x, offset.y, 0.0f);
}

bool UIPanel::ConstrainTargetToBounds(const Ref<Transform>& target, Bounds& targetBounds, bool immediate)
{
    const Vector3 low = targetBounds.min();
    const Vector3 high = targetBounds.max();
    const Vector3 offset = CalculateConstrainOffset(Vector2(low.x, low.y), Vector2(high.x, high.y));
    // False tells the caller that the content already fits and nothing was started.
    if (offset.magnitude() == 0.0f)
        return false;
    if (immediate)
    {
        target->set_localPosition(target->localPosition() + offset);
        // Keeps the caller's bounds in step with the moved target, so they can be used again
        // without being recalculated.
        targetBounds.set_center(targetBounds.center() + offset);
        // A spring left running from an earlier call would pull the target away from the position
        // just set.
        if (const Ref<SpringPosition> spring = target->GetComponent<SpringPosition>(); Alive(spring))
            spring->set_enabled(false);
        return true;
    }
    // The target only starts moving here and targetBounds stays as it was, yet the result is true.
    // The goal is a local position, hence worldSpace is turned off below.
    const Ref<SpringPosition> spring =
        SpringPosition::Begin(target->gameObject().Get(), target->localPosition() + offset, kConstrainStrength);
    spring->ignoreTimeScale = true;
    spring->worldSpace = false;
    return true;
}

bool UIPanel::ConstrainTargetToBounds(const Ref<Transform>& target, bool immediate)
{
    // Measures the target's widgets relative to the panel, the space of the clip range. The bounds
    // are local, so their shift in the immediate case is dropped.
    Bounds bounds = WispMath::CalculateRelativeWidgetBounds(cachedTransform().Get(), target.Get());
    return ConstrainTargetToBounds(target, bounds, immediate);
}
}  // namespace toolkit
