// ScrollRect: the scroll view. Its own rectangle is the viewport; it moves
// a content rectangle inside it by drags, the wheel, normalized positions
// and two optional scrollbars, keeps the content within the view (free,
// elastic with a spring, or clamped), carries a released drag on with
// decaying inertia on unscaled time, and reports its normalized position
// once a frame when the view, the content or its position changed.
#pragma once

#include <cstdint>

#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/IEventSystemHandler.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/Scrollbar.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine::UI
{
class ScrollRect : public EventSystems::UIBehaviour,
                   public EventSystems::IBeginDragHandler,
                   public EventSystems::IInitializePotentialDragHandler,
                   public EventSystems::IDragHandler,
                   public EventSystems::IEndDragHandler,
                   public EventSystems::IScrollHandler,
                   public ICanvasElement
{
public:
    enum class MovementType : int32_t
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2,
    };
    class ScrollRectEvent : public Events::MoxelEvent<Vector2>
    {
    public:
        // A class of its own, registered as such, not its base's generic instance.
        static ostrac::Class* BuildGenericClass() = delete;
    };

    ostrac::Ref<RectTransform> content() const { return m_Content; }
    void set_content(const ostrac::Ref<RectTransform>& value) { m_Content = value; }
    bool horizontal() const { return m_Horizontal; }
    void set_horizontal(bool value) { m_Horizontal = value; }
    bool vertical() const { return m_Vertical; }
    void set_vertical(bool value) { m_Vertical = value; }
    MovementType movementType() const { return m_MovementType; }
    void set_movementType(MovementType value) { m_MovementType = value; }
    float elasticity() const { return m_Elasticity; }
    void set_elasticity(float value) { m_Elasticity = value; }
    bool inertia() const { return m_Inertia; }
    void set_inertia(bool value) { m_Inertia = value; }
    float decelerationRate() const { return m_DecelerationRate; }
    void set_decelerationRate(float value) { m_DecelerationRate = value; }
    float scrollSensitivity() const { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    ostrac::Ref<ScrollRectEvent> onValueChanged() const { return m_OnValueChanged; }
    void set_onValueChanged(const ostrac::Ref<ScrollRectEvent>& value) { m_OnValueChanged = value; }
    Vector2 velocity() const { return m_Velocity; }
    void set_velocity(Vector2 value) { m_Velocity = value; }
    // Moving a bar moves the view: the view listens to the bar it holds.
    ostrac::Ref<Scrollbar> horizontalScrollbar() const { return m_HorizontalScrollbar; }
    void set_horizontalScrollbar(const ostrac::Ref<Scrollbar>& value);
    ostrac::Ref<Scrollbar> verticalScrollbar() const { return m_VerticalScrollbar; }
    void set_verticalScrollbar(const ostrac::Ref<Scrollbar>& value);

    // 0 with the content's left or bottom edge at the view's, 1 with its
    // right or top edge at the view's. Writing is not clamped.
    float horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    Vector2 normalizedPosition() { return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition()); }
    void set_normalizedPosition(Vector2 value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // The base rule, and a content to move.
    bool IsActive() const override;
    void OnEnable() override;
    void OnDisable() override;

    void OnBeginDrag(EventSystems::PointerEventData* eventData) override;
    // Any button's touch stops the motion.
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) override;
    void OnDrag(EventSystems::PointerEventData* eventData) override;
    void OnEndDrag(EventSystems::PointerEventData* eventData) override;
    void OnScroll(EventSystems::PointerEventData* eventData) override;
    // After each layout pass: bounds and bars right, nothing reported.
    void Rebuild(CanvasUpdate executing) override;
    ostrac::Ref<Transform> transform() const override { return Component::transform(); }
    bool IsDestroyed() const override { return UIBehaviour::IsDestroyed(); }

    void StopMovement() { m_Velocity = Vector2(0.0f, 0.0f); }
    // Keeps an axis that may not move; a change updates the bounds.
    virtual void SetContentAnchoredPosition(Vector2 position);
    // Springs, inertia, the velocity of a drag, then the report.
    virtual void LateUpdate();

    // The displayed overshoot of a pull past an edge: ever slower, never a whole view.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    ostrac::Ref<RectTransform> viewRect();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void EnsureLayoutHasRebuilt();
    void UpdateBounds();
    Bounds GetBounds();
    // The correction that brings the content, moved by delta, back inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void SetNormalizedPosition(float value, int32_t axis);
    float NormalizedPosition(int32_t axis);
    void Listen(const ostrac::Ref<Scrollbar>& bar, void (ScrollRect::*listener)(float), bool add);

    ostrac::Ref<RectTransform> m_Content;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    ostrac::Ref<Scrollbar> m_HorizontalScrollbar;
    ostrac::Ref<Scrollbar> m_VerticalScrollbar;
    ostrac::Ref<ScrollRectEvent> m_OnValueChanged = ostrac::New<ScrollRectEvent>();
    Vector2 m_PointerStartLocalCursor{};
    Vector2 m_ContentStartPosition{};
    ostrac::Ref<RectTransform> m_ViewRect;
    Bounds m_ContentBounds{};
    Bounds m_ViewBounds{};
    Vector2 m_Velocity{};
    bool m_Dragging = false;
    Vector2 m_PrevPosition{};
    Bounds m_PrevContentBounds{};
    Bounds m_PrevViewBounds{};
    bool m_HasRebuiltLayout = false;
    ostrac::Array<Vector3> m_Corners = ostrac::Array<Vector3>::Create(4);
};
}  // namespace MoxelEngine::UI
