// The slider's value, visuals, pointer and move handling, and registration.
#include "Managed/EngineUI/Slider.h"

#include <cmath>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/AxisControls.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
using EventSystems::PointerEventData;

constexpr DrivenTransformProperties kDrivenBySlider = DrivenTransformProperties::Anchors;
}  // namespace

void Slider::set_fillRect(const ostrac::Ref<RectTransform>& value)
{
    if (!SetPropertyUtility::SetClass(m_FillRect, value))
        return;
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::set_handleRect(const ostrac::Ref<RectTransform>& value)
{
    if (!SetPropertyUtility::SetClass(m_HandleRect, value))
        return;
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

void Slider::set_wholeNumbers(bool value)
{
    if (!SetPropertyUtility::SetStruct(m_WholeNumbers, value))
        return;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetBound(float& bound, float input, const char* what)
{
    if (Refuses(input, what) || !SetPropertyUtility::SetStruct(bound, input))
        return;
    Set(m_Value, true);
    UpdateVisuals();
}

bool Slider::Refuses(float input, const char* what)
{
    return AxisControls::RefusesNonFinite(input, "slider", what, *this, m_ToldNonFinite);
}

float Slider::value() const { return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value; }

float Slider::normalizedValue() const
{
    if (Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0.0f;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, value());
}

void Slider::set_normalizedValue(float input)
{
    if (!Refuses(input, "value"))
        set_value(Mathf::Lerp(m_MinValue, m_MaxValue, input));
}

void Slider::Set(float input, bool sendCallback)
{
    if (Refuses(input, "value"))
        return;
    float clamped = Mathf::Clamp(input, m_MinValue, m_MaxValue);
    if (m_WholeNumbers)
        clamped = std::round(clamped);
    if (m_Value == clamped)
        return;
    m_Value = clamped;
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(clamped);
}

void Slider::UpdateCachedReferences()
{
    if (m_FillRect)
    {
        m_FillTransform = m_FillRect->transform();
        m_FillImage = m_FillRect->GetComponent<Image>();
        if (ostrac::Ref<Transform> parent = m_FillTransform->parent())
            m_FillContainerRect = parent->GetComponent<RectTransform>();
    }
    else
    {
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (m_HandleRect)
    {
        m_HandleTransform = m_HandleRect->transform();
        if (ostrac::Ref<Transform> parent = m_HandleTransform->parent())
            m_HandleContainerRect = parent->GetComponent<RectTransform>();
    }
    else
    {
        m_HandleContainerRect = nullptr;
    }
}

void Slider::UpdateVisuals()
{
    const float normalized = normalizedValue();
    const float shown = reverseValue() ? 1.0f - normalized : normalized;
    m_Tracker.Clear();
    if (m_FillContainerRect)
    {
        m_Tracker.Add(this, m_FillRect.Get(), kDrivenBySlider);
        Vector2 anchorMin(0.0f, 0.0f);
        Vector2 anchorMax(1.0f, 1.0f);
        if (m_FillImage && m_FillImage->type() == Image::Type::Filled)
            m_FillImage->set_fillAmount(normalized);
        else if (reverseValue())
            anchorMin[axis()] = shown;
        else
            anchorMax[axis()] = shown;
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (m_HandleContainerRect)
    {
        m_Tracker.Add(this, m_HandleRect.Get(), kDrivenBySlider);
        Vector2 anchorMin(0.0f, 0.0f);
        Vector2 anchorMax(1.0f, 1.0f);
        anchorMin[axis()] = anchorMax[axis()] = shown;
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

bool Slider::MayDrag(PointerEventData* eventData) const
{
    return IsActive() && IsInteractable() && eventData->button == PointerEventData::InputButton::Left;
}

void Slider::OnInitializePotentialDrag(PointerEventData* eventData) { eventData->useDragThreshold = false; }

void Slider::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    m_Offset = Vector2(0.0f, 0.0f);
    if (m_HandleContainerRect && RectTransformUtility::RectangleContainsScreenPoint(
                                     m_HandleRect.Get(), eventData->position, eventData->enterEventCamera().Get()))
    {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.Get(), eventData->position,
                                                                     eventData->pressEventCamera().Get(), local))
            m_Offset = local;
        return;
    }
    UpdateDrag(eventData, eventData->pressEventCamera().Get());
}

void Slider::OnDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        UpdateDrag(eventData, eventData->pressEventCamera().Get());
}

void Slider::UpdateDrag(PointerEventData* eventData, Camera* cam)
{
    RectTransform* clickRect = m_HandleContainerRect ? m_HandleContainerRect.Get() : m_FillContainerRect.Get();
    if (clickRect == nullptr)
        return;
    const Rect area = clickRect->rect();
    if (!(area.size()[axis()] > 0.0f))
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->position, cam, local))
        return;
    local = local - area.position();
    const float along = Mathf::Clamp01((local - m_Offset)[axis()] / area.size()[axis()]);
    set_normalizedValue(reverseValue() ? 1.0f - along : along);
}

void Slider::OnMove(EventSystems::AxisEventData* eventData)
{
    AxisControls::MoveOrNavigate(*this, eventData, stepSize(), [this](float input) { Set(input, true); });
}

ostrac::Ref<Selectable> Slider::FindSelectableOnLeft()
{
    return AxisControls::TakesMovesAlong(*this, axis(), 0) ? nullptr : Selectable::FindSelectableOnLeft();
}

ostrac::Ref<Selectable> Slider::FindSelectableOnRight()
{
    return AxisControls::TakesMovesAlong(*this, axis(), 0) ? nullptr : Selectable::FindSelectableOnRight();
}

ostrac::Ref<Selectable> Slider::FindSelectableOnUp()
{
    return AxisControls::TakesMovesAlong(*this, axis(), 1) ? nullptr : Selectable::FindSelectableOnUp();
}

ostrac::Ref<Selectable> Slider::FindSelectableOnDown()
{
    return AxisControls::TakesMovesAlong(*this, axis(), 1) ? nullptr : Selectable::FindSelectableOnDown();
}

void Slider::SetDirection(Direction newDirection, bool includeRectLayouts)
{
    AxisControls::SetDirection(*this, newDirection, includeRectLayouts);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    m_MinValue = AxisControls::FiniteOr(m_MinValue, 0.0f);
    m_MaxValue = AxisControls::FiniteOr(m_MaxValue, 1.0f);
    m_Value = AxisControls::FiniteOr(m_Value, 1.0f);
    UpdateCachedReferences();
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange()
{
    Selectable::OnRectTransformDimensionsChange();
    if (IsActive())
        UpdateVisuals();
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::Slider::Direction, "Slider/Direction");
MOXEL_UI_CLASS(MoxelEngine::UI::Slider::SliderEvent, MoxelEngine::Events::MoxelEvent<float>, "Slider/SliderEvent")
{
    klass.Serializable();
}
MOXEL_UI_CLASS(MoxelEngine::UI::Slider, MoxelEngine::UI::Selectable)
{
    using MoxelEngine::SerializeField;
    klass.Implements<MoxelEngine::EventSystems::IDragHandler>();
    klass.Implements<MoxelEngine::EventSystems::IInitializePotentialDragHandler>();
    klass.Implements<MoxelEngine::UI::ICanvasElement>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    OSTRAC_FIELDS(m_FillRect, m_HandleRect, m_Direction, m_MinValue, m_MaxValue, m_WholeNumbers, m_Value,
                  m_OnValueChanged)
        .Private()
        .Attribute<SerializeField>();
    OSTRAC_FIELDS(m_FillImage, m_FillTransform, m_FillContainerRect, m_HandleTransform, m_HandleContainerRect, m_Offset,
                  m_ToldNonFinite)
        .Private()
        .NotSerialized();
}
