/*
 * Maps a value in 0..1 to the size or fill of a foreground widget and the place of a thumb.
 * Touches reach UpdateDrag, which converts the touch to a fraction of the box collider, and arrow
 * keys reach OnKey; both end in Set, which clamps, snaps to steps, redraws and notifies. Set runs
 * Init first if needed, because drawing depends on the measured fullSize.
 */
#include "Managed/Toolkit/Controls/UISlider.h"

#include <cmath>

#include "Managed/Engine/Plane.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Input/EventArgument.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Input/UIEventListener.h"

namespace toolkit
{
Ref<UISlider> UISlider::current;

void UISlider::Awake()
{
    mTrans = transform();
    // UpdateDrag needs this box to measure touches and returns early without it.
    mCol = As<BoxCollider>(GetComponent<Collider>());
}

void UISlider::Init()
{
    mInitDone = true;
    // A fullSize other than zero was set by hand or measured before and is kept. Otherwise the
    // foreground's scale is used, or the collider's size if there is no foreground.
    const bool measure = fullSize == Vector2::zero();
    if (Alive(foreground))
    {
        mFGWidget = foreground->GetComponent<UIWidget>();
        mFGFilled = As<UIFilledSprite>(mFGWidget);
        mFGTrans = foreground;
        if (measure)
            fullSize = Vector2(foreground->localScale().x, foreground->localScale().y);
    }
    else if (Alive(mCol))
    {
        if (measure)
            fullSize = Vector2(mCol->size().x, mCol->size().y);
    }
    else
    {
        Debug::LogWarning(String::Create(kNothingToMeasureWarning).Get(), this);
    }
}

void UISlider::Set(float input, bool force)
{
    if (!mInitDone)
        Init();
    float value = Mathf::Clamp01(input);
    if (value < kSmallestValue)
        value = 0.0f;
    // Keeps the value before snapping, so OnKey and a later Start work from the unrounded input.
    rawValue = value;
    if (numberOfSteps > 1)
    {
        const float intervals = static_cast<float>(numberOfSteps - 1);
        // Rounds to the nearest step: with 5 steps there are 4 intervals, and 0.6 gives floor(2.9)
        // / 4 = 0.5. A count of 0 or 1 means no snapping.
        value = std::floor(value * intervals + 0.5f) / intervals;
    }
    if (!force && value == mStepValue)
        return;
    // Stored before anyone is notified, so a receiver that sets the same value again returns above
    // instead of looping.
    mStepValue = value;
    Vector3 size(fullSize.x, fullSize.y, 0.0f);
    if (direction == Direction::Horizontal)
        size.x *= value;
    else
        size.y *= value;
    if (Alive(mFGFilled))
    {
        // A filled sprite shows the value by its fill and keeps its scale; other foregrounds are
        // scaled along the slider's direction.
        mFGFilled->set_fillAmount(value);
    }
    else if (Alive(foreground))
    {
        mFGTrans->set_localScale(size);
        if (Alive(mFGWidget))
        {
            // A foreground scaled to almost nothing is switched off instead of drawn.
            const bool visible = value > kSmallestValue;
            mFGWidget->set_enabled(visible);
            if (visible)
                mFGWidget->MarkAsChanged();
        }
    }
    PlaceThumb(size);
    if (Alive(eventReceiver) && functionName && functionName->GetLength() > 0 && Application::isPlaying())
    {
        // Set only while the message is sent; it is null again when onValueChange runs.
        current = this;
        eventReceiver->SendMessage(functionName, EventArgument(value).Get(),
                                   MoxelEngine::SendMessageOptions::DontRequireReceiver);
        current = nullptr;
    }
    if (onValueChange)
        onValueChange->Invoke(value);
}

// Puts the thumb at the moving end of the foreground, changing one axis only. A filled sprite's
// own direction overrides the slider's, and an inverted fill counts from the far end: full width
// 200 at 0.25 gives x = 150.
void UISlider::PlaceThumb(const Vector3& size)
{
    if (!Alive(thumb))
        return;
    Vector3 pos = thumb->localPosition();
    if (Alive(mFGFilled))
    {
        const bool inverted = mFGFilled->invert();
        switch (mFGFilled->fillDirection())
        {
            case UIFilledSprite::FillDirection::Horizontal:
                pos.x = inverted ? fullSize.x - size.x : size.x;
                break;
            case UIFilledSprite::FillDirection::Vertical:
                pos.y = inverted ? fullSize.y - size.y : size.y;
                break;
            default:
                Debug::LogWarning(String::Create(kThumbFillWarning).Get(), this);
                return;
        }
    }
    else if (direction == Direction::Horizontal)
    {
        pos.x = size.x;
    }
    else
    {
        pos.y = size.y;
    }
    thumb->set_localPosition(pos);
}

void UISlider::Start()
{
    Init();
    if (Application::isPlaying() && Alive(thumb) && Alive(thumb->GetComponent<Collider>()))
    {
        const Ref<UIEventListener> listener = UIEventListener::Get(thumb->gameObject().Get());
        listener->onPress = UIEventListener::BoolDelegate::Combine(
            listener->onPress, UIEventListener::BoolDelegate::Create(this, &UISlider::OnPressThumb));
        listener->onDrag = UIEventListener::VectorDelegate::Combine(
            listener->onDrag, UIEventListener::VectorDelegate::Create(this, &UISlider::OnDragThumb));
    }
    // Forced, because the stored value may equal mStepValue and would then never be drawn or
    // announced.
    Set(rawValue, true);
}

void UISlider::UpdateDrag()
{
    if (!Alive(mCol) || !Alive(UICamera::currentCamera) || !UICamera::currentTouch)
        return;
    // Letting go after moving the value is no click.
    UICamera::currentTouch->clickNotification = UICamera::ClickNotification::None;
    const MoxelEngine::Plane plane(mTrans->rotation() * Vector3::back(), mTrans->position());
    const Vector2 touch = UICamera::currentTouch->pos;
    const MoxelEngine::Ray ray = UICamera::currentCamera->ScreenPointToRay(Vector3(touch.x, touch.y, 0.0f));
    float dist = 0.0f;
    if (!plane.Raycast(ray, dist))
        return;
    // Subtracting the box's lower corner makes the point run from 0 to the box size: in a box 200
    // wide centred on 0, x = -50 becomes 50, a value of 0.25. Points outside the box are clamped
    // by Set.
    const Vector3 local = mTrans->InverseTransformPoint(ray.GetPoint(dist)) - (mCol->center() - mCol->extents());
    const Vector3 boxSize = mCol->size();
    Set(direction == Direction::Horizontal ? local.x / boxSize.x : local.y / boxSize.y, false);
}

void UISlider::OnPress(bool pressed)
{
    // A press with the submit ID must not move the value; only other touches do.
    if (pressed && UICamera::currentTouchID != UICamera::kSubmitTouchID)
        UpdateDrag();
}

void UISlider::OnDrag(Vector2) { UpdateDrag(); }

void UISlider::OnPressThumb(GameObject*, bool pressed)
{
    if (pressed)
        UpdateDrag();
}

void UISlider::OnDragThumb(GameObject*, Vector2) { UpdateDrag(); }

void UISlider::OnKey(MoxelEngine::KeyCode key)
{
    using MoxelEngine::KeyCode;
    // One key press moves exactly one step, 0.25 with 5 steps, or kKeyStep on a smooth slider. Set
    // clamps at the ends.
    const float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : kKeyStep;
    const KeyCode more = direction == Direction::Horizontal ? KeyCode::RightArrow : KeyCode::UpArrow;
    const KeyCode less = direction == Direction::Horizontal ? KeyCode::LeftArrow : KeyCode::DownArrow;
    if (key == more)
        Set(rawValue + step, false);
    else if (key == less)
        Set(rawValue - step, false);
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UISlider::Direction, "UISlider/Direction");
OSTRAC_GAME_CLASS(toolkit::UISlider::OnValueChange, ostrac::MulticastDelegate, "UISlider/OnValueChange")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UISlider, toolkit::IgnoreTimeScale)
{
    OSTRAC_STATIC_FIELD(current);
    OSTRAC_FIELDS(foreground, thumb, direction, fullSize, eventReceiver, functionName, onValueChange, numberOfSteps);
    // The unsnapped value is what gets serialised; Start derives the step value from it.
    OSTRAC_FIELDS(rawValue).Private().Attribute<MoxelEngine::SerializeField>();
}
