// Slider: a number between a minimum and a maximum, optionally whole, shown
// by the anchors of a fill and a handle rectangle (or a filled image's fill
// amount) along one of four directions. It follows the pointer while
// pressed or dragged, jumps to a press beside the handle, steps with moves
// along its axis, and reports every change through its event. Numbers that
// are not finite are refused.
#pragma once

#include <cstdint>

#include "Managed/Engine/DrivenRectTransformTracker.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/EngineUI/AxisControls.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/Image.h"
#include "Managed/EngineUI/Selectable.h"

namespace MoxelEngine::UI
{
class Slider : public Selectable,
               public EventSystems::IDragHandler,
               public EventSystems::IInitializePotentialDragHandler,
               public ICanvasElement
{
public:
    enum class Direction : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };
    class SliderEvent : public Events::MoxelEvent<float>
    {
    public:
        // A class of its own, registered as such, not its base's generic instance.
        static ostrac::Class* BuildGenericClass() = delete;
    };

    ostrac::Ref<RectTransform> fillRect() const { return m_FillRect; }
    void set_fillRect(const ostrac::Ref<RectTransform>& value);
    ostrac::Ref<RectTransform> handleRect() const { return m_HandleRect; }
    void set_handleRect(const ostrac::Ref<RectTransform>& value);
    Direction direction() const { return m_Direction; }
    void set_direction(Direction value);
    float minValue() const { return m_MinValue; }
    void set_minValue(float value) { SetBound(m_MinValue, value, "minimum"); }
    float maxValue() const { return m_MaxValue; }
    void set_maxValue(float value) { SetBound(m_MaxValue, value, "maximum"); }
    bool wholeNumbers() const { return m_WholeNumbers; }
    void set_wholeNumbers(bool value);
    // Rounded when whole numbers are asked for.
    float value() const;
    void set_value(float input) { Set(input, true); }
    // 0 when the minimum and the maximum are about equal.
    float normalizedValue() const;
    void set_normalizedValue(float input);
    ostrac::Ref<SliderEvent> onValueChanged() const { return m_OnValueChanged; }
    void set_onValueChanged(const ostrac::Ref<SliderEvent>& value) { m_OnValueChanged = value; }

    // Sets the direction; with the layouts, the slider's own rectangle is
    // flipped to the new axis or reversed along it, its children with it.
    void SetDirection(Direction direction, bool includeRectLayouts);

    void Rebuild(CanvasUpdate) override {}
    ostrac::Ref<Transform> transform() const override { return Component::transform(); }
    bool IsDestroyed() const override { return UIBehaviour::IsDestroyed(); }

    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) override;
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnDrag(EventSystems::PointerEventData* eventData) override;
    // A move along the axis with no neighbour that way steps the value; any other navigates.
    void OnMove(EventSystems::AxisEventData* eventData) override;
    // With automatic navigation, none along the slider's own axis.
    ostrac::Ref<Selectable> FindSelectableOnLeft() override;
    ostrac::Ref<Selectable> FindSelectableOnRight() override;
    ostrac::Ref<Selectable> FindSelectableOnUp() override;
    ostrac::Ref<Selectable> FindSelectableOnDown() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    int32_t axis() const { return AxisControls::AxisOf(m_Direction); }
    bool reverseValue() const { return AxisControls::Reverses(m_Direction); }
    float stepSize() const { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
    bool MayDrag(EventSystems::PointerEventData* eventData) const;
    // True, logged once for the control, when the number is not finite.
    bool Refuses(float input, const char* what);
    void SetBound(float& bound, float input, const char* what);
    void Set(float input, bool sendCallback);
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(EventSystems::PointerEventData* eventData, Camera* cam);

    ostrac::Ref<RectTransform> m_FillRect;
    ostrac::Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 1.0f;
    ostrac::Ref<SliderEvent> m_OnValueChanged = ostrac::New<SliderEvent>();
    ostrac::Ref<Image> m_FillImage;
    ostrac::Ref<Transform> m_FillTransform;
    ostrac::Ref<RectTransform> m_FillContainerRect;
    ostrac::Ref<Transform> m_HandleTransform;
    ostrac::Ref<RectTransform> m_HandleContainerRect;
    Vector2 m_Offset{};
    DrivenRectTransformTracker m_Tracker;
    bool m_ToldNonFinite = false;
};
}  // namespace MoxelEngine::UI
