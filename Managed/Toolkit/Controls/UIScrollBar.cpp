/*
 * Turns a scroll position and a bar size, both fractions, into the place and scale of a thumb
 * sprite on a track sprite. Setters store the value and mark the layout dirty, and Update then
 * runs ForceUpdate, so several changes in a frame cost one layout. Touches take the opposite path:
 * the handlers hooked in Start pick the camera, Reposition projects the screen point onto the
 * bar's plane, CenterOnPos converts it to a fraction, and set_scrollValue stores and announces it.
 */
#include "Managed/Toolkit/Controls/UIScrollBar.h"

#include <algorithm>

#include "Managed/Engine/Plane.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Input/UIEventListener.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
namespace
{

// Shows or hides a sprite by its alpha; a hidden sprite's object takes no touches.
void ApplyAlpha(const Ref<UISprite>& sprite, float value)
{
    if (!Alive(sprite))
        return;
    sprite->set_alpha(value);
    // The alpha is read back from the sprite, so the object's active state follows what the sprite
    // really holds.
    WispTools::SetActiveSelf(sprite->gameObject().Get(), sprite->alpha() > UIScrollBar::kVisibleAlpha);
}
}  // namespace

const Ref<Transform>& UIScrollBar::cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = transform();
    return mTrans;
}

const Ref<Camera>& UIScrollBar::cachedCamera()
{
    // The search by layer is only a fallback: the press and drag handlers overwrite mCam with the
    // camera of the current touch.
    if (!Alive(mCam))
        mCam = WispTools::FindCameraForLayer(gameObject()->layer());
    return mCam;
}

void UIScrollBar::set_background(const Ref<UISprite>& value)
{
    if (mBG.Get() == value.Get())
        return;
    mBG = value;
    mIsDirty = true;
}

void UIScrollBar::set_foreground(const Ref<UISprite>& value)
{
    if (mFG.Get() == value.Get())
        return;
    mFG = value;
    mIsDirty = true;
}

void UIScrollBar::set_direction(Direction value)
{
    if (mDir == value)
        return;
    mDir = value;
    mIsDirty = true;
    if (!Alive(mBG))
        return;
    const Ref<Transform> track = mBG->cachedTransform();
    Vector3 scale = track->localScale();
    // Only a track whose long side runs against the new direction is turned: 200 by 20 set to
    // Vertical becomes 20 by 200, while a square one is left alone.
    const bool refit =
        (value == Direction::Vertical && scale.x > scale.y) || (value == Direction::Horizontal && scale.x < scale.y);
    if (!refit)
        return;
    MOXEL_ASSERT(Alive(mFG));
    std::swap(scale.x, scale.y);
    track->set_localScale(scale);
    // The layout must be current before the colliders are refitted below, so this doesn't wait for
    // Update.
    ForceUpdate();
    for (const Ref<UISprite>& sprite : {mBG, mFG})
    {
        if (Alive(sprite) && Alive(sprite->gameObject()->GetComponent<Collider>()))
            WispTools::AddWidgetCollider(sprite->gameObject().Get());
    }
}

void UIScrollBar::set_inverted(bool value)
{
    if (mInverted == value)
        return;
    mInverted = value;
    mIsDirty = true;
}

void UIScrollBar::set_scrollValue(float value)
{
    // Clamping comes before the comparison, so setting 1.3 on a bar already at 1 neither marks it
    // dirty nor calls onChange.
    const float clamped = Mathf::Clamp01(value);
    if (mScroll == clamped)
        return;
    mScroll = clamped;
    mIsDirty = true;
    // Listeners run before the sprites move: scrollValue() is already new, but the layout follows
    // in ForceUpdate.
    if (onChange)
        onChange->Invoke(this);
}

void UIScrollBar::set_barSize(float value)
{
    const float clamped = Mathf::Clamp01(value);
    if (mSize == clamped)
        return;
    mSize = clamped;
    mIsDirty = true;
    if (onChange)
        onChange->Invoke(this);
}

// The thumb's alpha stands for the whole bar, then the track's; a bar with no sprites reports 0.
float UIScrollBar::alpha() const
{
    if (Alive(mFG))
        return mFG->alpha();
    if (Alive(mBG))
        return mBG->alpha();
    return 0.0f;
}

void UIScrollBar::set_alpha(float value)
{
    ApplyAlpha(mFG, value);
    ApplyAlpha(mBG, value);
}

// Hooks only sprites that already have a collider, so a bar without colliders is display only.
// Combine keeps the listeners others have added.
void UIScrollBar::Start()
{
    if (Alive(mBG) && Alive(mBG->gameObject()->GetComponent<Collider>()))
    {
        const Ref<UIEventListener> listener = UIEventListener::Get(mBG->gameObject().Get());
        listener->onPress = UIEventListener::BoolDelegate::Combine(
            listener->onPress, UIEventListener::BoolDelegate::Create(this, &UIScrollBar::OnPressBackground));
        listener->onDrag = UIEventListener::VectorDelegate::Combine(
            listener->onDrag, UIEventListener::VectorDelegate::Create(this, &UIScrollBar::OnDragBackground));
    }
    if (Alive(mFG) && Alive(mFG->gameObject()->GetComponent<Collider>()))
    {
        const Ref<UIEventListener> listener = UIEventListener::Get(mFG->gameObject().Get());
        listener->onPress = UIEventListener::BoolDelegate::Combine(
            listener->onPress, UIEventListener::BoolDelegate::Create(this, &UIScrollBar::OnPressForeground));
        listener->onDrag = UIEventListener::VectorDelegate::Combine(
            listener->onDrag, UIEventListener::VectorDelegate::Create(this, &UIScrollBar::OnDragForeground));
    }
    // mIsDirty starts false, so the first layout has to be requested here.
    ForceUpdate();
}

void UIScrollBar::Update()
{
    if (mIsDirty)
        ForceUpdate();
}

void UIScrollBar::ForceUpdate()
{
    // Cleared even if a sprite is missing; assigning that sprite later marks the bar dirty again.
    mIsDirty = false;
    if (!Alive(mBG) || !Alive(mFG))
        return;
    // These fields are serialised, so loaded values may not have passed through the clamping
    // setters.
    mSize = Mathf::Clamp01(mSize);
    mScroll = Mathf::Clamp01(mScroll);
    const Vector4 bg = mBG->border();
    const Vector4 fg = mFG->border();
    const Vector3 trackScale = mBG->cachedTransform()->localScale();
    // The room inside the track's borders, held at zero when the borders are wider than the track.
    const Vector2 space(std::max(0.0f, trackScale.x - bg.x - bg.z), std::max(0.0f, trackScale.y - bg.y - bg.w));
    const float val = mInverted ? 1.0f - mScroll : mScroll;
    Vector2 thumb;
    if (mDir == Direction::Horizontal)
    {
        thumb = Vector2(space.x * mSize, space.y);
        mBG->set_pivot(UIWidget::Pivot::Left);
        mFG->set_pivot(UIWidget::Pivot::Left);
        mBG->cachedTransform()->set_localPosition(Vector3::zero());
        // With a 210 wide track, borders of 5, thumb borders of 3, size 0.25 and value 0.5, the
        // space is 200 and the thumb 50. Its x is 5 - 3 + 150 * 0.5 = 77 and its full width 56, so
        // the thumb's inner area, not its border, lines up with the track's.
        mFG->cachedTransform()->set_localPosition(Vector3(bg.x - fg.x + (space.x - thumb.x) * val, 0.0f, 0.0f));
    }
    else
    {
        thumb = Vector2(space.x, space.y * mSize);
        mBG->set_pivot(UIWidget::Pivot::Top);
        mFG->set_pivot(UIWidget::Pivot::Top);
        mBG->cachedTransform()->set_localPosition(Vector3::zero());
        // Value 0 sits at the top, and y falls as the value grows, hence the subtraction.
        mFG->cachedTransform()->set_localPosition(Vector3(0.0f, fg.y - bg.y - (space.y - thumb.y) * val, 0.0f));
    }
    mFG->cachedTransform()->set_localScale(Vector3(thumb.x + fg.x + fg.z, thumb.y + fg.y + fg.w, 1.0f));
    // At the two ends the thumb stays exactly flush with the track.
    if (val > 0.001f && val < 0.999f)
        mFG->UIWidget::MakePixelPerfect();
}

// Works on the distance the thumb's centre can travel, which is the track's inner length less the
// thumb's. For a track 200 long centred at 100 and a thumb of 50, travel is 150 and starts at 25,
// so a point at 100 gives 75 / 150 = 0.5. A thumb that fills the track has no travel, and the
// division is skipped.
void UIScrollBar::CenterOnPos(const Vector2& localPos)
{
    if (!Alive(mBG) || !Alive(mFG))
        return;
    Transform* self = cachedTransform().Get();
    const Bounds bgB = WispMath::CalculateRelativeInnerBounds(self, mBG.Get());
    const Bounds fgB = WispMath::CalculateRelativeInnerBounds(self, mFG.Get());
    float val = 0.0f;
    if (mDir == Direction::Horizontal)
    {
        const float size = bgB.size().x - fgB.size().x;
        const float start = bgB.center().x - size * 0.5f;
        val = size > 0.0f ? (localPos.x - start) / size : 0.0f;
    }
    else
    {
        const float size = bgB.size().y - fgB.size().y;
        const float start = bgB.center().y - size * 0.5f;
        // Local y grows upwards while the value grows downwards, so the fraction is reversed.
        val = size > 0.0f ? 1.0f - (localPos.y - start) / size : 0.0f;
    }
    // Undoes the mirroring ForceUpdate applies, so the thumb lands under the point on inverted
    // bars too.
    set_scrollValue(mInverted ? 1.0f - val : val);
}

void UIScrollBar::Reposition(const Vector2& screenPos)
{
    const Ref<Camera>& cam = cachedCamera();
    if (!Alive(cam))
        return;
    const Ref<Transform>& t = cachedTransform();
    // The plane goes through the bar's own position and turns with it, so a tilted bar still maps
    // touches correctly.
    const MoxelEngine::Plane plane(t->rotation() * Vector3::back(), t->position());
    const MoxelEngine::Ray ray = cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
    float dist = 0.0f;
    if (!plane.Raycast(ray, dist))
        return;
    const Vector3 local = t->InverseTransformPoint(ray.GetPoint(dist));
    CenterOnPos(Vector2(local.x, local.y));
}

void UIScrollBar::OnPressBackground(GameObject*, bool)
{
    mCam = UICamera::currentCamera;
    Reposition(UICamera::lastTouchPosition);
}

void UIScrollBar::OnDragBackground(GameObject*, Vector2)
{
    mCam = UICamera::currentCamera;
    Reposition(UICamera::lastTouchPosition);
}

void UIScrollBar::OnPressForeground(GameObject*, bool isPressed)
{
    if (!isPressed)
        return;
    mCam = UICamera::currentCamera;
    if (!Alive(mCam) || !Alive(mFG))
        return;
    // Records the thumb's centre on screen at the moment of pressing; OnDragForeground measures
    // from here, so the thumb doesn't jump to the finger.
    const Bounds b = WispMath::CalculateAbsoluteWidgetBounds(mFG->cachedTransform().Get());
    const Vector3 screen = mCam->WorldToScreenPoint(b.center());
    mScreenPos = Vector2(screen.x, screen.y);
}

void UIScrollBar::OnDragForeground(GameObject*, Vector2)
{
    mCam = UICamera::currentCamera;
    // The whole movement is added to the stored centre, not step by step to the current one: a
    // centre at x 300 and a total of 40 aim at 340. Clamping and pixel snapping therefore never
    // build up during a drag.
    const Vector2 moved = UICamera::currentTouch ? UICamera::currentTouch->totalDelta : Vector2::zero();
    Reposition(mScreenPos + moved);
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIScrollBar::Direction, "UIScrollBar/Direction");
OSTRAC_GAME_CLASS(toolkit::UIScrollBar::OnScrollBarChange, ostrac::MulticastDelegate, "UIScrollBar/OnScrollBarChange")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UIScrollBar, MoxelEngine::MonoBehaviour)
{
    // Only the set-up is serialised. The cached transform, camera and press position are found
    // again at run time.
    OSTRAC_FIELDS(mBG, mFG, mDir, mInverted, mScroll, mSize).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(onChange);
}
