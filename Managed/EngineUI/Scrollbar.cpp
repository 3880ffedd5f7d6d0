// The scrollbar's stepped value, handle, paging, dragging and moves, and
// its registration.
#include "Managed/EngineUI/Scrollbar.h"

#include <cmath>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
using EventSystems::PointerEventData;
}  // namespace

void Scrollbar::set_handleRect(const ostrac::Ref<RectTransform>& value)
{
    if (!SetPropertyUtility::SetClass(m_HandleRect, value))
        return;
    // The track comes from the handle's parent, so it must be found before the handle is drawn.
    UpdateCachedReferences();
    UpdateVisuals();
}

void Scrollbar::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

void Scrollbar::set_size(float input)
{
    // Refusal comes before clamping, so a number that isn't finite leaves the old size in place.
    if (!Refuses(input, "size") && SetPropertyUtility::SetStruct(m_Size, Mathf::Clamp01(input)))
        UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int32_t value)
{
    if (!SetPropertyUtility::SetStruct(m_NumberOfSteps, value))
        return;
    // Setting the same stored value again reports a change made by the new steps: a stored 0.4
    // with 3 steps reads as 0.5, which differs, so listeners hear 0.5.
    Set(m_Value, true);
    // Set returns early when the stepped value equals the stored one, so the handle is refreshed
    // here as well.
    UpdateVisuals();
}

bool Scrollbar::Refuses(float input, const char* what)
{
    return AxisControls::RefusesNonFinite(input, "scrollbar", what, *this, m_ToldNonFinite);
}

float Scrollbar::value() const
{
    // Fewer than two steps means a continuous value, and the division by zero intervals is
    // avoided.
    if (m_NumberOfSteps <= 1)
        return m_Value;
    const float intervals = static_cast<float>(m_NumberOfSteps - 1);
    // With 5 steps there are 4 intervals: 0.4 * 4 = 1.6 rounds to 2, giving 0.5.
    return std::round(m_Value * intervals) / intervals;
}

void Scrollbar::Set(float input, bool sendCallback)
{
    if (Refuses(input, "value"))
        return;
    const float old = m_Value;
    // Stored without stepping; value() rounds on reading, so a later change of steps starts from
    // the finer number.
    m_Value = Mathf::Clamp01(input);
    // The old stored value against the new stepped one: a set within one
    // step may still refresh the handle and report the same stepped value.
    if (old == value())
        return;
    // The handle is moved before the callback, so listeners find it in its new place.
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(value());
}

void Scrollbar::UpdateCachedReferences()
{
    // Without a handle the track is empty too. The drawing and drag code test the track alone and
    // then use the handle.
    ostrac::Ref<Transform> parent = m_HandleRect ? m_HandleRect->parent() : nullptr;
    m_ContainerRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void Scrollbar::UpdateVisuals()
{
    // Cleared before the test, so the anchors of a handle no longer used are released.
    m_Tracker.Clear();
    if (!m_ContainerRect)
        return;
    m_Tracker.Add(this, m_HandleRect.Get(), DrivenTransformProperties::Anchors);
    // Across the bar the handle keeps 0..1 and fills the track; the lines below narrow just the
    // bar's own axis.
    Vector2 anchorMin(0.0f, 0.0f);
    Vector2 anchorMax(1.0f, 1.0f);
    // The handle travels over what its size leaves free. Value 0.25 and size 0.2 give 0.2, so the
    // anchors are 0.2..0.4, or 0.6..0.8 when reversed.
    const float movement = value() * (1.0f - m_Size);
    if (reverseValue())
    {
        anchorMin[axis()] = 1.0f - movement - m_Size;
        anchorMax[axis()] = 1.0f - movement;
    }
    else
    {
        anchorMin[axis()] = movement;
        anchorMax[axis()] = movement + m_Size;
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

bool Scrollbar::MayDrag(PointerEventData* eventData) const
{
    return IsActive() && IsInteractable() && eventData->button == PointerEventData::InputButton::Left;
}

// Without the threshold, the handle follows the pointer from the first small movement.
void Scrollbar::OnInitializePotentialDrag(PointerEventData* eventData) { eventData->useDragThreshold = false; }

void Scrollbar::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Set before the coroutine starts, because its loop tests this flag first.
    isPointerDownAndNotDragging = true;
    // Two pagings at once would page twice a frame.
    if (m_PointerDownRepeat)
        StopCoroutine(m_PointerDownRepeat);
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(ostrac::Ref<PointerEventData>(eventData)));
}

void Scrollbar::OnPointerUp(PointerEventData* eventData)
{
    Selectable::OnPointerUp(eventData);
    // ClickRepeat sees this when it next resumes and ends by itself. A press of any button being
    // released does the same.
    isPointerDownAndNotDragging = false;
}

ostrac::Enumerator Scrollbar::ClickRepeat(ostrac::Ref<PointerEventData> eventData)
{
    while (isPointerDownAndNotDragging)
    {
        // Tested anew each turn, as the handle has moved since the last page. Once it covers the
        // pointer, paging pauses but the loop waits on until release or drag.
        if (!RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.Get(), eventData->position,
                                                                eventData->enterEventCamera().Get()))
        {
            Vector2 local;
            if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.Get(), eventData->position,
                                                                         eventData->pressEventCamera().Get(), local))
            {
                const bool pointerBefore = local[axis()] < 0.0f;
                // Local coordinates don't know about reversal, so a reversed bar swaps the two
                // directions. At 0.5 with size 0.2, a press before the handle gives 0.3, or 0.7
                // when reversed.
                set_value(pointerBefore != reverseValue() ? value() - m_Size : value() + m_Size);
            }
        }
        co_yield WaitForEndOfFrame::Create();
    }
    // Cleared at the natural end, so the next press doesn't try to stop a finished coroutine.
    m_PointerDownRepeat = nullptr;
}

void Scrollbar::OnBeginDrag(PointerEventData* eventData)
{
    // Comes before the tests, so paging ends even when the drag itself isn't accepted.
    isPointerDownAndNotDragging = false;
    if (!MayDrag(eventData) || !m_ContainerRect)
        return;
    // Stays zero when the press is beside the handle, which then centres on the pointer; a grab on
    // the handle keeps its distance from the centre.
    m_Offset = Vector2(0.0f, 0.0f);
    Vector2 local;
    if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.Get(), eventData->position,
                                                           eventData->enterEventCamera().Get()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.Get(), eventData->position,
                                                                 eventData->pressEventCamera().Get(), local))
        m_Offset = local - m_HandleRect->rect().center();
}

void Scrollbar::OnDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData) && m_ContainerRect)
        UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(PointerEventData* eventData)
{
    if (eventData->button != PointerEventData::InputButton::Left || !m_ContainerRect)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ContainerRect.Get(), eventData->position,
                                                                  eventData->pressEventCamera().Get(), local))
        return;
    const Rect track = m_ContainerRect->rect();
    const Vector2 centre = local - m_Offset - track.position();
    // The handle's size less its sizeDelta is the part spanned by the anchors; half of it leads
    // from the centre to that span's lower corner.
    const Vector2 corner = centre - (m_HandleRect->rect().size() - m_HandleRect->sizeDelta()) * 0.5f;
    // On a track of 200 with size 0.2 there are 160 to travel. A centre at 100 and a span of 40
    // put the corner at 80, so the value is 0.5.
    const float remaining = track.size()[axis()] * (1.0f - m_Size);
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // length.
    if (remaining <= 0.0f)
        return;
    const float along = corner[axis()] / remaining;
    // A pointer past the track's end gives a number outside 0..1, which Set clamps.
    Set(reverseValue() ? 1.0f - along : along, true);
}

void Scrollbar::OnMove(EventSystems::AxisEventData* eventData)
{
    // A move is one interval when there are steps, 0.25 with 5 of them, and 0.1 otherwise.
    AxisControls::MoveOrNavigate(*this, eventData, stepSize(), [this](float input) { Set(input, true); });
}

ostrac::Ref<Selectable> Scrollbar::FindSelectableOnLeft()
{
    // The last argument is the axis of the direction asked about, 0 for left and right, 1 for up
    // and down. A null result gives navigation no neighbour there.
    return AxisControls::TakesMovesAlong(*this, axis(), 0) ? nullptr : Selectable::FindSelectableOnLeft();
}

ostrac::Ref<Selectable> Scrollbar::FindSelectableOnRight()
{
    return AxisControls::TakesMovesAlong(*this, axis(), 0) ? nullptr : Selectable::FindSelectableOnRight();
}

ostrac::Ref<Selectable> Scrollbar::FindSelectableOnUp()
{
    return AxisControls::TakesMovesAlong(*this, axis(), 1) ? nullptr : Selectable::FindSelectableOnUp();
}

ostrac::Ref<Selectable> Scrollbar::FindSelectableOnDown()
{
    return AxisControls::TakesMovesAlong(*this, axis(), 1) ? nullptr : Selectable::FindSelectableOnDown();
}

void Scrollbar::SetDirection(Direction newDirection, bool includeRectLayouts)
{
    AxisControls::SetDirection(*this, newDirection, includeRectLayouts);
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    // Repaired before Set, which would refuse such a number and leave it stored.
    m_Value = AxisControls::FiniteOr(m_Value, 1.0f);
    m_Size = Mathf::Clamp01(AxisControls::FiniteOr(m_Size, 0.2f));
    UpdateCachedReferences();
    // Clamps the stored value without telling listeners, since enabling isn't a change by the
    // user.
    Set(m_Value, false);
    // Set usually finds the value unchanged here and returns before drawing, so the handle is
    // drawn explicitly.
    UpdateVisuals();
}

void Scrollbar::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange()
{
    Selectable::OnRectTransformDimensionsChange();
    // An inactive bar is left alone; OnEnable draws it when it returns.
    if (IsActive())
        UpdateVisuals();
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::Scrollbar::Direction, "Scrollbar/Direction");
MOXEL_UI_CLASS(MoxelEngine::UI::Scrollbar::ScrollEvent, MoxelEngine::Events::MoxelEvent<float>, "Scrollbar/ScrollEvent")
{
    klass.Serializable();
}
MOXEL_UI_CLASS(MoxelEngine::UI::Scrollbar, MoxelEngine::UI::Selectable)
{
    using MoxelEngine::SerializeField;
    klass.Implements<MoxelEngine::EventSystems::IBeginDragHandler>();
    klass.Implements<MoxelEngine::EventSystems::IDragHandler>();
    klass.Implements<MoxelEngine::EventSystems::IInitializePotentialDragHandler>();
    klass.Implements<MoxelEngine::UI::ICanvasElement>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    OSTRAC_FIELDS(m_HandleRect, m_Direction, m_Value, m_Size, m_NumberOfSteps, m_OnValueChanged)
        .Private()
        .Attribute<SerializeField>();
    // The track isn't stored because OnEnable finds it again from the handle.
    OSTRAC_FIELDS(m_ContainerRect, m_Offset, m_PointerDownRepeat, isPointerDownAndNotDragging, m_ToldNonFinite)
        .Private()
        .NotSerialized();
}
