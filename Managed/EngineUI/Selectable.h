// Selectable: the base of every interactive control of the UI library. It
// hears pointer and selection events, derives one of four looks (normal,
// highlighted, pressed, disabled) and shows it by its transition: a tint
// of its target graphic, a sprite swap on its image, or animator
// triggers. Canvas groups above it can make it non-interactable. A move
// event hands the selection to an explicit neighbour or to the enabled
// selectable the automatic search scores best in that direction.
#pragma once

#include <cstdint>

#include "Managed/Engine/Animator.h"
#include "Managed/Engine/CanvasGroup.h"
#include "Managed/EngineUI/AnimationTriggers.h"
#include "Managed/EngineUI/ColorBlock.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/IEventSystemHandler.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/Image.h"
#include "Managed/EngineUI/Navigation.h"
#include "Managed/EngineUI/SpriteState.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::UI
{
class Selectable : public EventSystems::UIBehaviour,
                   public EventSystems::IPointerDownHandler,
                   public EventSystems::IPointerUpHandler,
                   public EventSystems::IPointerEnterHandler,
                   public EventSystems::IPointerExitHandler,
                   public EventSystems::ISelectHandler,
                   public EventSystems::IDeselectHandler,
                   public EventSystems::IMoveHandler
{
public:
    enum class Transition : int32_t
    {
        None = 0,
        ColorTint = 1,
        SpriteSwap = 2,
        Animation = 3,
    };
    enum class SelectionState : int32_t
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Disabled = 3,
    };
    using SelectableList = ostrac::List<ostrac::Ref<Selectable>>;

    // Every enabled selectable, in the order they were enabled (the live list).
    static SelectableList& allSelectables();

    // A setter given a different value stores it and shows the stored state again.
    Navigation navigation() const { return m_Navigation; }
    void set_navigation(const Navigation& value);
    Transition transition() const { return m_Transition; }
    void set_transition(Transition value);
    ColorBlock colors() const { return m_Colors; }
    void set_colors(const ColorBlock& value);
    SpriteState spriteState() const { return m_SpriteState; }
    void set_spriteState(const SpriteState& value);
    ostrac::Ref<AnimationTriggers> animationTriggers() const { return m_AnimationTriggers; }
    void set_animationTriggers(const ostrac::Ref<AnimationTriggers>& value);
    ostrac::Ref<Graphic> targetGraphic() const { return m_TargetGraphic; }
    void set_targetGraphic(const ostrac::Ref<Graphic>& value);
    bool interactable() const { return m_Interactable; }
    void set_interactable(bool value);
    // The target graphic when it is an image; setting one stores it as the target, nothing else.
    ostrac::Ref<Image> image() const;
    void set_image(Image* value) { m_TargetGraphic = ostrac::Ref<Graphic>(value); }
    // Looked up on every read.
    ostrac::Ref<Animator> animator() const;

    // Allowed by the canvas groups above and by its own flag.
    virtual bool IsInteractable() const { return m_GroupsAllowInteraction && m_Interactable; }
    // Makes this control the current event system's selection, unless a selection is being delivered.
    virtual void Select();

    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnPointerUp(EventSystems::PointerEventData* eventData) override;
    void OnPointerEnter(EventSystems::PointerEventData* eventData) override;
    void OnPointerExit(EventSystems::PointerEventData* eventData) override;
    void OnSelect(EventSystems::BaseEventData* eventData) override;
    void OnDeselect(EventSystems::BaseEventData* eventData) override;
    // Selects the neighbour in the move's direction; nothing without one.
    void OnMove(EventSystems::AxisEventData* eventData) override;

    // The explicit neighbour, the automatic search's find along the
    // control's own rotated axis when the mode has that axis, else null.
    virtual ostrac::Ref<Selectable> FindSelectableOnLeft();
    virtual ostrac::Ref<Selectable> FindSelectableOnRight();
    virtual ostrac::Ref<Selectable> FindSelectableOnUp();
    virtual ostrac::Ref<Selectable> FindSelectableOnDown();
    // The enabled, interactable, navigable selectable ahead in the world
    // direction whose distance along it over its squared distance is the
    // largest; the earlier enabled of equals; null for none.
    ostrac::Ref<Selectable> FindSelectable(Vector3 dir);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override { OnSetProperty(); }
    void OnCanvasGroupChanged() override;

protected:
    SelectionState currentSelectionState() const { return m_CurrentSelectionState; }
    bool IsPressed() const;
    bool IsHighlighted(EventSystems::BaseEventData* eventData) const;
    void UpdateSelectionState(EventSystems::BaseEventData* eventData);
    // Shows the state by the transition; nothing on an inactive object.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Forgets the pointer and the selection and shows the plain look at once.
    virtual void InstantClearState();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData);
    // The middle of the edge (or the corner) the direction leaves the rectangle by, in its local space.
    static Vector3 GetPointOnRectEdge(RectTransform* rect, Vector2 dir);
    // One neighbour query: the explicit field, or a search along the local axis the mode allows.
    ostrac::Ref<Selectable> FindNeighbour(const ostrac::Ref<Component>& explicitTarget, Navigation::Mode axisBit,
                                          Vector3 localAxis);
    void Navigate(EventSystems::AxisEventData* eventData, Selectable* sel);
    // Shows the stored state, or the disabled look while not interactable.
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    void OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }
    void StartColorTween(Color targetColor, bool instant);
    void DoSpriteSwap(Sprite* newSprite);
    void TriggerAnimation(const ostrac::Ref<ostrac::String>& triggerName);

    Navigation m_Navigation = Navigation::defaultNavigation();
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors = ColorBlock::defaultColorBlock();
    SpriteState m_SpriteState;
    ostrac::Ref<AnimationTriggers> m_AnimationTriggers = ostrac::New<AnimationTriggers>();
    bool m_Interactable = true;
    ostrac::Ref<Graphic> m_TargetGraphic;
    bool m_GroupsAllowInteraction = true;
    SelectionState m_CurrentSelectionState = SelectionState::Normal;
    ostrac::Ref<ostrac::List<ostrac::Ref<CanvasGroup>>> m_CanvasGroupCache =
        ostrac::List<ostrac::Ref<CanvasGroup>>::Create();
    bool m_IsPointerInside = false;
    bool m_IsPointerDown = false;
    bool m_HasSelection = false;

    static inline ostrac::Ref<SelectableList> s_List;
};
}  // namespace MoxelEngine::UI
