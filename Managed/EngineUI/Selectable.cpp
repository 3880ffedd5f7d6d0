// The selectable's states, transitions, handlers, canvas-group rule,
// lifecycle and registration.
#include "Managed/EngineUI/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
using EventSystems::BaseEventData;
using EventSystems::EventSystem;
using EventSystems::PointerEventData;

// Turns pointer, selection and move events into a stored state and a visible look, and keeps the
// shared list that the directional search reads. The pointer and selection handlers each set one
// flag; EvaluateAndTransitionToSelectionState then derives the stored state from the three flags
// and hands it on to DoStateTransition, which picks a tint, sprite or trigger. Property setters
// and canvas group changes skip the derivation and show the stored state again. OnEnable adds the
// control to the list and OnDisable takes it out, so a search sees only controls between those two
// calls. The list is created at the first request.
Selectable::SelectableList& Selectable::allSelectables()
{
    if (!s_List)
        s_List = SelectableList::Create();
    return *s_List;
}

void Selectable::set_navigation(const Navigation& value)
{
    if (SetPropertyUtility::SetStruct(m_Navigation, value))
        OnSetProperty();
}

void Selectable::set_transition(Transition value)
{
    if (SetPropertyUtility::SetStruct(m_Transition, value))
        OnSetProperty();
}

void Selectable::set_colors(const ColorBlock& value)
{
    if (SetPropertyUtility::SetStruct(m_Colors, value))
        OnSetProperty();
}

void Selectable::set_spriteState(const SpriteState& value)
{
    if (SetPropertyUtility::SetStruct(m_SpriteState, value))
        OnSetProperty();
}

void Selectable::set_animationTriggers(const ostrac::Ref<AnimationTriggers>& value)
{
    if (SetPropertyUtility::SetClass(m_AnimationTriggers, value))
        OnSetProperty();
}

// The new graphic is stored before the look is shown again, so the tint or sprite lands on it; the
// former graphic is left as it was.
void Selectable::set_targetGraphic(const ostrac::Ref<Graphic>& value)
{
    if (SetPropertyUtility::SetClass(m_TargetGraphic, value))
        OnSetProperty();
}

void Selectable::set_interactable(bool value)
{
    if (SetPropertyUtility::SetStruct(m_Interactable, value))
        OnSetProperty();
}

ostrac::Ref<Image> Selectable::image() const { return ostrac::As<Image>(m_TargetGraphic.Get()); }

ostrac::Ref<Animator> Selectable::animator() const { return GetComponent<Animator>(); }

// Does not ask whether the control is interactable or takes part in navigation; OnPointerDown
// makes those checks for itself.
void Selectable::Select()
{
    EventSystem* system = EventSystem::current();
    // Without an event system there is no selection to make.
    if (system == nullptr || system->alreadySelecting())
        return;
    system->SetSelectedGameObject(gameObject().Get(), system->baseEventDataCache());
}

// Walks from the control's own transform towards the root and stops at the first level that
// decides. A non-interactable group blocks the control; a group that ignores its parents ends the
// walk with what has been found so far. If the parent's group is interactable and ignores its
// parents, a non-interactable group on the grandparent is not reached and the answer stays true.
void Selectable::OnCanvasGroupChanged()
{
    bool groupAllowInteraction = true;
    for (ostrac::Ref<Transform> t = transform(); t; t = t->parent())
    {
        t->GetComponents<CanvasGroup>(m_CanvasGroupCache);
        bool shouldBreak = false;
        // Every group of one level counts before the walk stops.
        for (int32_t i = 0; i < m_CanvasGroupCache->Count(); ++i)
        {
            CanvasGroup* group = (*m_CanvasGroupCache)[i].Get();
            if (!group->interactable())
            {
                groupAllowInteraction = false;
                shouldBreak = true;
            }
            if (group->ignoreParentGroups())
                shouldBreak = true;
        }
        if (shouldBreak)
            break;
    }
    // Only a changed answer shows the state again, so a group change that leaves this control's
    // permission alone starts no new fade or trigger.
    if (groupAllowInteraction != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = groupAllowInteraction;
        OnSetProperty();
    }
}

bool Selectable::IsPressed() const { return IsActive() && m_IsPointerInside && m_IsPointerDown; }

// A selected control is highlighted wherever the pointer is. Without the selection, the answer
// depends on the event: for a pointer event the press must belong to this object or to none, for
// other events, or null, a pointer inside is enough.
bool Selectable::IsHighlighted(BaseEventData* eventData) const
{
    if (!IsActive() || IsPressed())
        return false;
    bool selected = m_HasSelection;
    if (auto* pointer = dynamic_cast<PointerEventData*>(eventData))
    {
        GameObject* self = gameObject().Get();
        // In order: pressed here and dragged off, hovering while the press still belongs to this
        // object, and hovering with no press at all. A pointer that enters while holding a press
        // begun on another object matches none of them, so it does not highlight this control.
        selected |= (m_IsPointerDown && !m_IsPointerInside && pointer->pointerPress() == self) ||
                    (!m_IsPointerDown && m_IsPointerInside && pointer->pointerPress() == self) ||
                    (!m_IsPointerDown && m_IsPointerInside && pointer->pointerPress() == nullptr);
    }
    else
        selected |= m_IsPointerInside;
    return selected;
}

// Pressed wins over Highlighted. Disabled is not stored here; it is only laid over the stored
// state when the look is shown.
void Selectable::UpdateSelectionState(BaseEventData* eventData)
{
    if (IsPressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (IsHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

// On an inactive control the handlers still change their flags, but no state is derived. A
// selection received then is picked up by OnEnable through m_HasSelection.
void Selectable::EvaluateAndTransitionToSelectionState(BaseEventData* eventData)
{
    if (!IsActive())
        return;
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant)
{
    // The stored state stays, so it shows again once the control is interactable.
    const SelectionState shown = IsActive() && !IsInteractable() ? SelectionState::Disabled : m_CurrentSelectionState;
    DoStateTransition(shown, instant);
}

// Gathers tint, sprite and trigger for the state first, then lets m_Transition decide which of
// them is used. Only the tint heeds instant; a sprite swap or a trigger has no duration here.
void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    Color tintColor(0.0f, 0.0f, 0.0f, 1.0f);
    ostrac::Ref<Sprite> transitionSprite;
    ostrac::Ref<ostrac::String> triggerName = ostrac::String::Create("");
    switch (state)
    {
        // No sprite is set for this state, so a sprite swap passes null and removes the image's
        // override.
        case SelectionState::Normal:
            tintColor = m_Colors.normalColor();
            triggerName = m_AnimationTriggers->normalTrigger();
            break;
        case SelectionState::Highlighted:
            tintColor = m_Colors.highlightedColor();
            transitionSprite = m_SpriteState.highlightedSprite();
            triggerName = m_AnimationTriggers->highlightedTrigger();
            break;
        case SelectionState::Pressed:
            tintColor = m_Colors.pressedColor();
            transitionSprite = m_SpriteState.pressedSprite();
            triggerName = m_AnimationTriggers->pressedTrigger();
            break;
        case SelectionState::Disabled:
            tintColor = m_Colors.disabledColor();
            transitionSprite = m_SpriteState.disabledSprite();
            triggerName = m_AnimationTriggers->disabledTrigger();
            break;
    }
    if (!gameObject()->activeInHierarchy())
        return;
    // The multiplier scales alpha together with the colour: an alpha of 0.5 and a multiplier of
    // 1.5 give 0.75.
    const float multiplier = m_Colors.colorMultiplier();
    switch (m_Transition)
    {
        case Transition::ColorTint:
            StartColorTween(Color(tintColor.r * multiplier, tintColor.g * multiplier, tintColor.b * multiplier,
                                  tintColor.a * multiplier),
                            instant);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(transitionSprite.Get());
            break;
        case Transition::Animation:
            TriggerAnimation(triggerName);
            break;
        default:
            break;
    }
}

void Selectable::StartColorTween(Color targetColor, bool instant)
{
    if (MoxelEngine::Object::EqualsNull(m_TargetGraphic.Get()))
        return;
    m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0.0f : m_Colors.fadeDuration(), true, true);
}

// A target graphic that is not an image gives a null image(), and the swap does nothing.
void Selectable::DoSpriteSwap(Sprite* newSprite)
{
    if (ostrac::Ref<Image> target = image())
        target->set_overrideSprite(newSprite);
}

void Selectable::TriggerAnimation(const ostrac::Ref<ostrac::String>& triggerName)
{
    ostrac::Ref<Animator> controlAnimator = animator();
    if (MoxelEngine::Object::EqualsNull(controlAnimator.Get()) || !controlAnimator->enabled() ||
        !controlAnimator->isActiveAndEnabled() || !controlAnimator->runtimeAnimatorController() || !triggerName ||
        triggerName->GetLength() == 0)
        return;
    // A trigger stays set until a transition consumes it. Without these resets, one left over from
    // a quick change, say highlighted to pressed, could fire later and pull the animator into an
    // outdated state.
    controlAnimator->ResetTrigger(m_AnimationTriggers->normalTrigger());
    controlAnimator->ResetTrigger(m_AnimationTriggers->pressedTrigger());
    controlAnimator->ResetTrigger(m_AnimationTriggers->highlightedTrigger());
    controlAnimator->ResetTrigger(m_AnimationTriggers->disabledTrigger());
    controlAnimator->SetTrigger(triggerName);
}

// Calls the three helpers directly because DoStateTransition returns early on an inactive object,
// and OnDisable also runs when the object is being deactivated. m_CurrentSelectionState is left
// alone; OnEnable sets it anew.
void Selectable::InstantClearState()
{
    const ostrac::Ref<ostrac::String> normalTrigger = m_AnimationTriggers->normalTrigger();
    m_IsPointerInside = false;
    m_IsPointerDown = false;
    m_HasSelection = false;
    switch (m_Transition)
    {
        case Transition::ColorTint:
            // White itself: the renderer's own colour, not the normal tint.
            StartColorTween(Color(1.0f, 1.0f, 1.0f, 1.0f), true);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(nullptr);
            break;
        case Transition::Animation:
            TriggerAnimation(normalTrigger);
            break;
        default:
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData* eventData)
{
    if (eventData->button != PointerEventData::InputButton::Left)
        return;
    // A press selects a control that takes part in navigation.
    if (IsInteractable() && m_Navigation.m_Mode != Navigation::Mode::None)
        if (EventSystem* system = EventSystem::current())
            system->SetSelectedGameObject(gameObject().Get(), eventData);
    // Set even when the control is not interactable: the stored state can become Pressed while the
    // look remains Disabled.
    m_IsPointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

// With the pointer still inside, releasing moves the control from Pressed to Highlighted as long
// as the event's press is this object or none. If the control is selected, it stays highlighted
// even when the release happens outside.
void Selectable::OnPointerUp(PointerEventData* eventData)
{
    if (eventData->button != PointerEventData::InputButton::Left)
        return;
    m_IsPointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerEnter(PointerEventData* eventData)
{
    m_IsPointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

// m_IsPointerDown is kept, so dragging off a held control shows it as highlighted, and dragging
// back in shows it as pressed again.
void Selectable::OnPointerExit(PointerEventData* eventData)
{
    m_IsPointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnSelect(BaseEventData* eventData)
{
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselect(BaseEventData* eventData)
{
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

// Scales the direction until its larger component is 1, then moves half the size along it from the
// centre. For a 100 by 40 rectangle centred on 0 and the direction (0.6, 0.8), the scaled
// direction is (0.75, 1) and the point is (37.5, 20). A null rectangle gives the origin.
Vector3 Selectable::GetPointOnRectEdge(RectTransform* rect, Vector2 dir)
{
    if (rect == nullptr)
        return Vector3(0.0f, 0.0f, 0.0f);
    // A zero direction skips the division and yields the centre.
    if (dir != Vector2(0.0f, 0.0f))
        dir = dir * (1.0f / std::max(std::fabs(dir.x), std::fabs(dir.y)));
    const Rect r = rect->rect();
    const Vector2 point = r.center() + Vector2(r.width() * dir.x * 0.5f, r.height() * dir.y * 0.5f);
    return Vector3(point.x, point.y, 0.0f);
}

ostrac::Ref<Selectable> Selectable::FindSelectable(Vector3 dir)
{
    dir = dir.normalized();
    Transform* own = transform().Get();
    // The rectangle lies in local space, so the world direction is turned back by the control's
    // rotation before the edge point is taken; TransformPoint then brings that point to world
    // space. The local z is dropped.
    const Vector3 localDir = Quaternion::Inverse(own->rotation()) * dir;
    const Vector3 pos =
        own->TransformPoint(GetPointOnRectEdge(ostrac::As<RectTransform>(own).Get(), Vector2(localDir.x, localDir.y)));
    float maxScore = -std::numeric_limits<float>::infinity();
    ostrac::Ref<Selectable> bestPick;
    // By index with the count read at every step: a selection made during
    // the search may enable or disable selectables.
    SelectableList& list = allSelectables();
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        ostrac::Ref<Selectable> sel = list[i];
        if (sel.Get() == this || MoxelEngine::Object::EqualsNull(sel.Get()) || !sel->IsActive())
            continue;
        if (!sel->IsInteractable() || sel->navigation().m_Mode == Navigation::Mode::None)
            continue;
        Transform* candidate = sel->transform().Get();
        ostrac::Ref<RectTransform> candidateRect = ostrac::As<RectTransform>(candidate);
        // A candidate without a RectTransform is measured at its own origin.
        const Vector2 centre = candidateRect ? candidateRect->rect().center() : Vector2(0.0f, 0.0f);
        const Vector3 myVector = candidate->TransformPoint(Vector3(centre.x, centre.y, 0.0f)) - pos;
        const float dot = Vector3::Dot(dir, myVector);
        // Behind or level with the edge; this also keeps the division away from 0.
        if (dot <= 0.0f)
            continue;
        // Favours candidates that are both near and well aligned. For direction (1, 0), one at
        // (10, 0) scores 10 / 100 = 0.1, one at (20, 0) scores 20 / 400 = 0.05, and one at (5, 5)
        // scores 5 / 50 = 0.1.
        const float score = dot / myVector.sqrMagnitude();
        // The strict comparison keeps the first of two equal scores, so list order settles ties.
        if (score > maxScore)
        {
            maxScore = score;
            bestPick = sel;
        }
    }
    return bestPick;
}

// The explicit mode returns the assigned target unfiltered, even if it is not interactable;
// Navigate later checks that it is active.
ostrac::Ref<Selectable> Selectable::FindNeighbour(const ostrac::Ref<Component>& explicitTarget,
                                                  Navigation::Mode axisBit, Vector3 localAxis)
{
    const Navigation::Mode mode = m_Navigation.m_Mode;
    if (mode == Navigation::Mode::Explicit)
        return ostrac::As<Selectable>(explicitTarget.Get());
    // The mode is read as a bit mask, so a mode holding both axis bits answers queries on either
    // axis. The axis is rotated with the control: on one turned by 90 degrees, left is no longer
    // the world's left.
    if ((static_cast<int32_t>(mode) & static_cast<int32_t>(axisBit)) != 0)
        return FindSelectable(transform()->rotation() * localAxis);
    return ostrac::Ref<Selectable>();
}

ostrac::Ref<Selectable> Selectable::FindSelectableOnLeft()
{
    return FindNeighbour(m_Navigation.m_SelectOnLeft, Navigation::Mode::Horizontal, Vector3(-1.0f, 0.0f, 0.0f));
}

ostrac::Ref<Selectable> Selectable::FindSelectableOnRight()
{
    return FindNeighbour(m_Navigation.m_SelectOnRight, Navigation::Mode::Horizontal, Vector3(1.0f, 0.0f, 0.0f));
}

ostrac::Ref<Selectable> Selectable::FindSelectableOnUp()
{
    return FindNeighbour(m_Navigation.m_SelectOnUp, Navigation::Mode::Vertical, Vector3(0.0f, 1.0f, 0.0f));
}

ostrac::Ref<Selectable> Selectable::FindSelectableOnDown()
{
    return FindNeighbour(m_Navigation.m_SelectOnDown, Navigation::Mode::Vertical, Vector3(0.0f, -1.0f, 0.0f));
}

// A move without one of the four directions returns before Navigate. The finders are virtual, so a
// derived control can redirect a single direction.
void Selectable::OnMove(EventSystems::AxisEventData* eventData)
{
    ostrac::Ref<Selectable> target;
    switch (eventData->moveDir)
    {
        case EventSystems::MoveDirection::Left:
            target = FindSelectableOnLeft();
            break;
        case EventSystems::MoveDirection::Up:
            target = FindSelectableOnUp();
            break;
        case EventSystems::MoveDirection::Right:
            target = FindSelectableOnRight();
            break;
        case EventSystems::MoveDirection::Down:
            target = FindSelectableOnDown();
            break;
        default:
            return;
    }
    Navigate(eventData, target.Get());
}

// A null or inactive target leaves the current selection where it is.
void Selectable::Navigate(EventSystems::AxisEventData* eventData, Selectable* sel)
{
    if (!MoxelEngine::Object::EqualsNull(sel) && sel->IsActive())
        eventData->set_selectedObject(sel->gameObject().Get());
}

// Fills in the target only when none is assigned, so a graphic chosen beforehand is kept.
void Selectable::Awake()
{
    if (MoxelEngine::Object::EqualsNull(m_TargetGraphic.Get()))
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    UIBehaviour::OnEnable();
    allSelectables().Add(ostrac::Ref<Selectable>(this));
    // Must be set before the look is shown below, which reads it. The pointer flags are not
    // consulted, so a control starts as highlighted only through its selection.
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    InternalEvaluateAndTransitionToSelectionState(true);
}

// Leaves the list first, then clears the flags and the look. One entry is removed, matching the
// one OnEnable added.
void Selectable::OnDisable()
{
    SelectableList& list = allSelectables();
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i].Get() == this)
        {
            list.RemoveAt(i);
            break;
        }
    InstantClearState();
    UIBehaviour::OnDisable();
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::Selectable::Transition, "Selectable/Transition");
MOXEL_UI_ENUM(MoxelEngine::UI::Selectable::SelectionState, "Selectable/SelectionState");
// The interfaces listed here repeat the handler bases in the class declaration; a handler added
// there needs its line here as well.
MOXEL_UI_CLASS(MoxelEngine::UI::Selectable, MoxelEngine::EventSystems::UIBehaviour)
{
    using MoxelEngine::SerializeField;
    using MoxelEngine::Serialization::FormerlySerializedAsAttribute;
    klass.Implements<MoxelEngine::EventSystems::IPointerDownHandler>();
    klass.Implements<MoxelEngine::EventSystems::IPointerUpHandler>();
    klass.Implements<MoxelEngine::EventSystems::IPointerEnterHandler>();
    klass.Implements<MoxelEngine::EventSystems::IPointerExitHandler>();
    klass.Implements<MoxelEngine::EventSystems::ISelectHandler>();
    klass.Implements<MoxelEngine::EventSystems::IDeselectHandler>();
    klass.Implements<MoxelEngine::EventSystems::IMoveHandler>();
    klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
    // Marks a private field as serialized and gives it a former name, under which older saved data
    // can still be read. Dropping a name would lose the values stored under it.
    auto storedFormerlyAs = [](auto&& fields, const char* formerName) {
        fields.Private().template Attribute<SerializeField>().template Attribute<FormerlySerializedAsAttribute>(
            formerName);
    };
    storedFormerlyAs(OSTRAC_FIELDS(m_Navigation), "navigation");
    storedFormerlyAs(OSTRAC_FIELDS(m_Transition), "transition");
    storedFormerlyAs(OSTRAC_FIELDS(m_Colors), "colors");
    storedFormerlyAs(OSTRAC_FIELDS(m_SpriteState), "spriteState");
    storedFormerlyAs(OSTRAC_FIELDS(m_AnimationTriggers), "animationTriggers");
    OSTRAC_FIELDS(m_Interactable).Private().Attribute<SerializeField>();
    storedFormerlyAs(OSTRAC_FIELDS(m_TargetGraphic), "m_HighlightGraphic");
    // Runtime state that events, canvas groups and OnEnable set again, so it is kept out of saved
    // data.
    OSTRAC_FIELDS(m_GroupsAllowInteraction, m_CurrentSelectionState, m_CanvasGroupCache, m_IsPointerInside,
                  m_IsPointerDown, m_HasSelection)
        .Private()
        .NotSerialized();
    OSTRAC_STATIC_FIELD(s_List).Private();
}
