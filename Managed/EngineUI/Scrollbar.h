// Scrollbar: a position from 0 to 1 and a handle size (the visible
// fraction), shown by the anchors of a handle inside its track, and
// optionally held to evenly spaced steps. Dragging the handle keeps the
// grab offset; a press on the track beside the handle pages by one handle
// size a frame until the handle covers the pointer; moves step along its
// axis. Numbers that are not finite are refused.
#pragma once

#include <cstdint>

#include "Managed/Engine/DrivenRectTransformTracker.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/EngineUI/AxisControls.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/Selectable.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace MoxelEngine::UI
{
class Scrollbar : public Selectable,
                  public EventSystems::IBeginDragHandler,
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
    class ScrollEvent : public Events::MoxelEvent<float>
    {
    public:
        // A class of its own, registered as such, not its base's generic instance.
        static ostrac::Class* BuildGenericClass() = delete;
    };

    ostrac::Ref<RectTransform> handleRect() const { return m_HandleRect; }
    void set_handleRect(const ostrac::Ref<RectTransform>& value);
    Direction direction() const { return m_Direction; }
    void set_direction(Direction value);
    // The stored value held to the nearest step when there are steps.
    float value() const;
    void set_value(float input) { Set(input, true); }
    float size() const { return m_Size; }
    // Clamped to 0..1.
    void set_size(float input);
    int32_t numberOfSteps() const { return m_NumberOfSteps; }
    void set_numberOfSteps(int32_t value);
    ostrac::Ref<ScrollEvent> onValueChanged() const { return m_OnValueChanged; }
    void set_onValueChanged(const ostrac::Ref<ScrollEvent>& value) { m_OnValueChanged = value; }

    // As the slider's: the own rectangle follows the new axis and reversal.
    void SetDirection(Direction direction, bool includeRectLayouts);

    void Rebuild(CanvasUpdate) override {}
    ostrac::Ref<Transform> transform() const override { return Component::transform(); }
    bool IsDestroyed() const override { return UIBehaviour::IsDestroyed(); }

    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) override;
    // Starts paging towards the pointer, ending any paging a press before started.
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnPointerUp(EventSystems::PointerEventData* eventData) override;
    void OnBeginDrag(EventSystems::PointerEventData* eventData) override;
    void OnDrag(EventSystems::PointerEventData* eventData) override;
    void OnMove(EventSystems::AxisEventData* eventData) override;
    ostrac::Ref<Selectable> FindSelectableOnLeft() override;
    ostrac::Ref<Selectable> FindSelectableOnRight() override;
    ostrac::Ref<Selectable> FindSelectableOnUp() override;
    ostrac::Ref<Selectable> FindSelectableOnDown() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

protected:
    // One page towards the pointer a frame, at the end of the frame, while pressed and not dragging.
    ostrac::Enumerator ClickRepeat(ostrac::Ref<EventSystems::PointerEventData> eventData);

private:
    OSTRAC_REGISTRATION_ACCESS;
    int32_t axis() const { return AxisControls::AxisOf(m_Direction); }
    bool reverseValue() const { return AxisControls::Reverses(m_Direction); }
    float stepSize() const { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }
    bool MayDrag(EventSystems::PointerEventData* eventData) const;
    bool Refuses(float input, const char* what);
    void Set(float input, bool sendCallback);
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(EventSystems::PointerEventData* eventData);

    ostrac::Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 1.0f;
    float m_Size = 0.2f;
    int32_t m_NumberOfSteps = 0;
    ostrac::Ref<ScrollEvent> m_OnValueChanged = ostrac::New<ScrollEvent>();
    ostrac::Ref<RectTransform> m_ContainerRect;
    Vector2 m_Offset{};
    DrivenRectTransformTracker m_Tracker;
    ostrac::Ref<Coroutine> m_PointerDownRepeat;
    bool isPointerDownAndNotDragging = false;
    bool m_ToldNonFinite = false;
};
}  // namespace MoxelEngine::UI
