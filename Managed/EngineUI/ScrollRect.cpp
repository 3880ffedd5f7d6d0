// The scroll view's bounds, limits, drag, wheel, per-frame motion, bound
// scrollbars and normalized positions, and its registration.
#include "Managed/EngineUI/ScrollRect.h"

#include <cmath>
#include <limits>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/AxisControls.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
using EventSystems::PointerEventData;

// Shared by the drag handlers. The wheel and the initial press don't use it, so they respond
// whatever the button.
bool LeftButton(const PointerEventData* eventData) { return eventData->button == PointerEventData::InputButton::Left; }
}  // namespace

// Removal builds a fresh action instead of keeping the added one, so it relies on the event
// matching actions by target and method. An empty bar is skipped, which lets callers pass an unset
// field.
void ScrollRect::Listen(const ostrac::Ref<Scrollbar>& bar, void (ScrollRect::*listener)(float), bool add)
{
    if (!bar)
        return;
    ostrac::Ref<Events::MoxelAction<float>> call = Events::MoxelAction<float>::Create(this, listener);
    if (add)
        bar->onValueChanged()->AddListener(call);
    else
        bar->onValueChanged()->RemoveListener(call);
}

void ScrollRect::set_horizontalScrollbar(const ostrac::Ref<Scrollbar>& value)
{
    // The old bar is let go before the field is overwritten; afterwards nothing here could reach
    // it, and it would go on moving this view.
    Listen(m_HorizontalScrollbar, &ScrollRect::SetHorizontalNormalizedPosition, false);
    m_HorizontalScrollbar = value;
    Listen(m_HorizontalScrollbar, &ScrollRect::SetHorizontalNormalizedPosition, true);
}

void ScrollRect::set_verticalScrollbar(const ostrac::Ref<Scrollbar>& value)
{
    Listen(m_VerticalScrollbar, &ScrollRect::SetVerticalNormalizedPosition, false);
    m_VerticalScrollbar = value;
    Listen(m_VerticalScrollbar, &ScrollRect::SetVerticalNormalizedPosition, true);
}

ostrac::Ref<RectTransform> ScrollRect::viewRect()
{
    // Looked up on first use and kept. The viewport is this component's own rectangle, so the
    // cached reference stays right.
    if (!m_ViewRect)
        m_ViewRect = ostrac::CastTo<RectTransform>(Component::transform());
    return m_ViewRect;
}

// Gates the drag and wheel handlers, which use m_Content without a further test. LateUpdate and
// SetNormalizedPosition test the content themselves.
bool ScrollRect::IsActive() const { return UIBehaviour::IsActive() && m_Content; }

void ScrollRect::OnEnable()
{
    UIBehaviour::OnEnable();
    // Stored numbers that are not finite would carry the content off to NaN.
    m_Elasticity = AxisControls::FiniteOr(m_Elasticity, 0.1f);
    m_DecelerationRate = AxisControls::FiniteOr(m_DecelerationRate, 0.135f);
    m_ScrollSensitivity = AxisControls::FiniteOr(m_ScrollSensitivity, 1.0f);
    // Bars restored from stored fields never pass through the setters, so they are subscribed
    // here. OnDisable removes the same listeners.
    Listen(m_HorizontalScrollbar, &ScrollRect::SetHorizontalNormalizedPosition, true);
    Listen(m_VerticalScrollbar, &ScrollRect::SetVerticalNormalizedPosition, true);
    // Asks for a layout pass, whose PostLayout stage reaches Rebuild and fills in the bounds.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ScrollRect::OnDisable()
{
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    Listen(m_HorizontalScrollbar, &ScrollRect::SetHorizontalNormalizedPosition, false);
    Listen(m_VerticalScrollbar, &ScrollRect::SetVerticalNormalizedPosition, false);
    // After the next enable, EnsureLayoutHasRebuilt forces an update again until Rebuild has run.
    m_HasRebuiltLayout = false;
    UIBehaviour::OnDisable();
}

void ScrollRect::Rebuild(CanvasUpdate executing)
{
    // Sizes are settled once layout is done, so the earlier stages are ignored.
    if (executing != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars(Vector2(0.0f, 0.0f));
    // Saving the state here means the next LateUpdate finds no difference and doesn't report the
    // layout's own change as a scroll.
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

void ScrollRect::EnsureLayoutHasRebuilt()
{
    // Rebuild sets the flag, so after the first pass this costs one test. During a layout rebuild
    // nothing is forced, which would start an update inside the running one.
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout())
        Canvas::ForceUpdateCanvases();
}

// Refreshes both boxes in the view's local space. Offsets, bar sizes and normalized positions are
// worked out from them, so callers run this first whenever the content may have moved or changed
// size.
void ScrollRect::UpdateBounds()
{
    const Rect view = viewRect()->rect();
    m_ViewBounds = Bounds(Vector3(view.center().x, view.center().y, 0.0f), Vector3(view.size().x, view.size().y, 0.0f));
    m_ContentBounds = GetBounds();
    if (!m_Content)
        return;
    // Content smaller than the view counts as the view's size, grown away from its pivot.
    const Vector3 excess = m_ViewBounds.size() - m_ContentBounds.size();
    Vector3 size = m_ContentBounds.size();
    Vector3 centre = m_ContentBounds.center();
    const Vector2 pivot = m_Content->pivot();
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        if (excess[axis] <= 0.0f)
            continue;
        // The pivot point stays where it is. With a view of 0..100 and content of 0..60, the
        // excess is 40: pivot 0 moves the centre from 30 to 50, giving 0..100. The content box is
        // thus never smaller than the view, and a gap can open on one side at a time.
        centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
        size[axis] = m_ViewBounds.size()[axis];
    }
    m_ContentBounds = Bounds(centre, size);
}

// Takes the content's four world corners into the view's local space and boxes them, so content
// that is scaled or turned relative to the view is still measured in the view's units.
Bounds ScrollRect::GetBounds()
{
    if (!m_Content)
        return Bounds(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Starting at the opposite extremes lets the first corner replace both values.
    Vector3 min(kLargest, kLargest, kLargest);
    Vector3 max(-kLargest, -kLargest, -kLargest);
    m_Content->GetWorldCorners(m_Corners);
    const Matrix4x4 toView = viewRect()->worldToLocalMatrix();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 corner = toView.MultiplyPoint3x4(m_Corners[i]);
        min = Vector3::Min(corner, min);
        max = Vector3::Max(corner, max);
    }
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

// Works on the boxes from the last UpdateBounds; delta is a move not yet made. With a view of
// 0..100 and content of 0..300, a delta of +20 puts the left edge at 20 and gives an offset of
// -20. An axis that may not scroll gets 0, and Unrestricted gets 0 on both.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset(0.0f, 0.0f);
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    Vector2 min(m_ContentBounds.min().x, m_ContentBounds.min().y);
    Vector2 max(m_ContentBounds.max().x, m_ContentBounds.max().y);
    const Vector3 viewMin = m_ViewBounds.min();
    const Vector3 viewMax = m_ViewBounds.max();
    if (m_Horizontal)
    {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewMin.x)
            offset.x = viewMin.x - min.x;
        else if (max.x < viewMax.x)
            offset.x = viewMax.x - max.x;
    }
    if (m_Vertical)
    {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewMax.y)
            offset.y = viewMax.y - max.y;
        else if (min.y > viewMin.y)
            offset.y = viewMin.y - min.y;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    const float sign = overStretching >= 0.0f ? 1.0f : -1.0f;
    // The fraction in brackets nears 1 as the pull grows, so the result nears viewSize. In a view
    // of 100, a pull of 100 shows about 35.5 and a pull of 200 about 52.4. The sign follows the
    // pull.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Needs m_Content to be set. The drag, wheel and frame motion all move the content through here,
// so an override sees each of those moves; SetNormalizedPosition writes the local position
// directly instead.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    const Vector2 current = m_Content->anchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    if (position != current)
    {
        m_Content->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData*) { m_Velocity = Vector2(0.0f, 0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData* eventData)
{
    if (!LeftButton(eventData) || !IsActive())
        return;
    UpdateBounds();
    m_PointerStartLocalCursor = Vector2(0.0f, 0.0f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect().Get(), eventData->position, eventData->pressEventCamera().Get(), m_PointerStartLocalCursor);
    // A drag is measured from this position and the cursor's start, not added up event by event,
    // so rounding doesn't build up and the content follows the pointer back.
    m_ContentStartPosition = m_Content->anchoredPosition();
    // While this is set, LateUpdate holds back the spring and inertia and measures the drag's
    // velocity instead.
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData* eventData)
{
    if (!LeftButton(eventData) || !IsActive())
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect().Get(), eventData->position,
                                                                  eventData->pressEventCamera().Get(), localCursor))
        return;
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (localCursor - m_PointerStartLocalCursor);
    // CalculateOffset expects a shift from where the content is now, because the boxes describe
    // its present place, not the place where the drag began.
    const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    // The full correction puts the content exactly at the edge, which is the final result for
    // Clamped.
    position = position + offset;
    if (m_MovementType == MovementType::Elastic)
    {
        const Vector3 viewSize = m_ViewBounds.size();
        for (int32_t axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData* eventData)
{
    // Activity isn't tested, so a drag also ends when the content has been taken away meanwhile.
    // The velocity is kept for LateUpdate to carry on.
    if (LeftButton(eventData))
        m_Dragging = false;
}

void ScrollRect::OnScroll(PointerEventData* eventData)
{
    if (!IsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData->scrollDelta;
    // Wheel down is positive; the view's up is.
    delta.y = -delta.y;
    // A view that scrolls one way takes the stronger of the two wheel axes, so an ordinary
    // vertical wheel also moves a horizontal view. A delta of (3, -1) on a vertical view becomes
    // (0, 3).
    if (m_Vertical && !m_Horizontal)
    {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 anchored = m_Content->anchoredPosition();
    Vector2 position = anchored + delta * m_ScrollSensitivity;
    // Elastic may pass the edge here; the spring in LateUpdate brings it back.
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - anchored);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// The order matters: refresh the boxes, move the content, measure a drag, then compare with the
// saved state and report.
void ScrollRect::LateUpdate()
{
    if (!m_Content)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float deltaTime = Time::unscaledDeltaTime();
    // With no delta this is the present overshoot, which the spring has to undo.
    Vector2 offset = CalculateOffset(Vector2(0.0f, 0.0f));
    // A frame without time (the first after loading, a forced second update)
    // would make the drag's velocity infinite: it moves nothing and keeps the velocity.
    const bool timePassed = deltaTime > 0.0f;
    if (timePassed && !m_Dragging && (offset != Vector2(0.0f, 0.0f) || m_Velocity != Vector2(0.0f, 0.0f)))
    {
        const Vector2 anchored = m_Content->anchoredPosition();
        Vector2 position = anchored;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            if (m_MovementType == MovementType::Elastic && offset[axis] != 0.0f)
            {
                float speed = m_Velocity[axis];
                // The spring aims at the edge and takes m_Elasticity as its smoothing time. It
                // runs even with inertia off, and speed carries its velocity from frame to frame.
                position[axis] = Mathf::SmoothDamp(anchored[axis], anchored[axis] + offset[axis], speed, m_Elasticity,
                                                   std::numeric_limits<float>::infinity(), deltaTime);
                m_Velocity[axis] = speed;
            }
            else if (m_Inertia)
            {
                // The rate is the share of velocity left after one second, whatever the frame
                // length. At 0.135, a velocity of 100 falls to 13.5 in one step of 1 s or in two
                // of 0.5 s.
                m_Velocity[axis] *= std::pow(m_DecelerationRate, deltaTime);
                // Decay alone would take very long to reach zero; below one unit a second the axis
                // stops.
                if (std::fabs(m_Velocity[axis]) < 1.0f)
                    m_Velocity[axis] = 0.0f;
                position[axis] += m_Velocity[axis] * deltaTime;
            }
            else
                m_Velocity[axis] = 0.0f;
        }
        if (m_Velocity != Vector2(0.0f, 0.0f))
        {
            if (m_MovementType == MovementType::Clamped)
            {
                // Offset now holds the correction for the new position, and the scrollbars further
                // down receive that value.
                offset = CalculateOffset(position - anchored);
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
    }
    if (timePassed && m_Dragging && m_Inertia)
    {
        const Vector2 newVelocity = (m_Content->anchoredPosition() - m_PrevPosition) / deltaTime;
        // Moves part of the way to the newest speed, 0.2 of it for a frame of 0.02 s. This evens
        // out jerky input, and a pointer held still before release lets the velocity fade.
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, deltaTime * 10.0f);
    }
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        m_Content->anchoredPosition() != m_PrevPosition)
    {
        UpdateScrollbars(offset);
        m_OnValueChanged->Invoke(normalizedPosition());
        // Saved after the bars and listeners have run, so a normalized position they set in
        // response isn't reported again next frame.
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData()
{
    m_PrevPosition = m_Content ? m_Content->anchoredPosition() : Vector2(0.0f, 0.0f);
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

void ScrollRect::UpdateScrollbars(Vector2 offset)
{
    // Ordered by axis, so the index also selects the component of the sizes and offset.
    const ostrac::Ref<Scrollbar> bars[] = {m_HorizontalScrollbar, m_VerticalScrollbar};
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        if (!bars[axis])
            continue;
        const float contentSize = m_ContentBounds.size()[axis];
        // While the content is pulled past an edge the handle shrinks by the overshoot.
        bars[axis]->set_size(contentSize > 0.0f
                                 ? Mathf::Clamp01((m_ViewBounds.size()[axis] - std::fabs(offset[axis])) / contentSize)
                                 : 1.0f);
        // A changed value calls back into SetNormalizedPosition. For an unstepped bar and a
        // position within 0..1 that asks for the place the content already has, and the tolerance
        // there ends the round trip.
        bars[axis]->set_value(NormalizedPosition(axis));
    }
}

float ScrollRect::NormalizedPosition(int32_t axis)
{
    UpdateBounds();
    const float contentSize = m_ContentBounds.size()[axis];
    const float viewSize = m_ViewBounds.size()[axis];
    const float viewMin = m_ViewBounds.min()[axis];
    const float contentMin = m_ContentBounds.min()[axis];
    // Nothing is hidden, so there is no range to divide by and the answer is one end or the other.
    if (contentSize <= viewSize)
        return viewMin > contentMin ? 1.0f : 0.0f;
    // With a view of 0..100 and content of -50..250, this is 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() { return NormalizedPosition(0); }

float ScrollRect::verticalNormalizedPosition() { return NormalizedPosition(1); }

void ScrollRect::set_normalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
{
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (!m_Content)
        return;
    const float hidden = m_ContentBounds.size()[axis] - m_ViewBounds.size()[axis];
    // The inverse of NormalizedPosition: with a view of 0..100 and content 300 wide, 200 is
    // hidden, and 0.25 puts the content's left edge at -50.
    const float wantedMin = m_ViewBounds.min()[axis] - value * hidden;
    Vector3 local = m_Content->localPosition();
    const float newLocal = local[axis] + wantedMin - m_ContentBounds.min()[axis];
    // Tiny differences are dropped, so values echoed by a scrollbar neither move the content nor
    // stop its velocity.
    if (std::fabs(local[axis] - newLocal) <= 0.01f)
        return;
    local[axis] = newLocal;
    m_Content->set_localPosition(local);
    // Otherwise inertia would carry the content on from the position just set. The other axis
    // keeps its motion.
    m_Velocity[axis] = 0.0f;
    UpdateBounds();
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::ScrollRect::MovementType, "ScrollRect/MovementType");
MOXEL_UI_CLASS(MoxelEngine::UI::ScrollRect::ScrollRectEvent, MoxelEngine::Events::MoxelEvent<MoxelEngine::Vector2>,
               "ScrollRect/ScrollRectEvent")
{
    klass.Serializable();
}
MOXEL_UI_CLASS(MoxelEngine::UI::ScrollRect, MoxelEngine::EventSystems::UIBehaviour)
{
    using MoxelEngine::SerializeField;
    klass.Implements<MoxelEngine::EventSystems::IBeginDragHandler>();
    klass.Implements<MoxelEngine::EventSystems::IInitializePotentialDragHandler>();
    klass.Implements<MoxelEngine::EventSystems::IDragHandler>();
    klass.Implements<MoxelEngine::EventSystems::IEndDragHandler>();
    klass.Implements<MoxelEngine::EventSystems::IScrollHandler>();
    klass.Implements<MoxelEngine::UI::ICanvasElement>();
    // viewRect casts the object's own transform to this type.
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    OSTRAC_FIELDS(m_Content, m_Horizontal, m_Vertical, m_MovementType, m_Elasticity, m_Inertia, m_DecelerationRate,
                  m_ScrollSensitivity, m_HorizontalScrollbar, m_VerticalScrollbar, m_OnValueChanged)
        .Private()
        .Attribute<SerializeField>();
    // Working state: the boxes and saved values are filled in again by the layout pass after
    // enabling.
    OSTRAC_FIELDS(m_PointerStartLocalCursor, m_ContentStartPosition, m_ViewRect, m_ContentBounds, m_ViewBounds,
                  m_Velocity, m_Dragging, m_PrevPosition, m_PrevContentBounds, m_PrevViewBounds, m_HasRebuiltLayout,
                  m_Corners)
        .Private()
        .NotSerialized();
}
