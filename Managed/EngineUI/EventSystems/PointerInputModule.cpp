// The pointer records, the press and release sequence, hover, drag and
// deselection of the pointer modules, and their registration.
#include "Managed/EngineUI/EventSystems/PointerInputModule.h"

#include <string>

#include "Managed/Engine/Input.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/EventText.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
// Keeps one record per pointer id and turns mouse and touch input into hover, press, click, drag
// and drop events. GetMousePointerEventData and GetTouchPointerEventData refresh the records and
// raycast, and ProcessPress, ProcessMove and ProcessDrag then act on what they stored. A record
// lives across frames: Press fills in the pressed object, the drag object and the click count,
// ProcessDrag moves the drag on, and Release uses and clears the press and drag objects. The input
// must therefore be read before the events of a frame are processed. ClearSelection ends hover for
// the records and drops them.
PointerInputModule::ButtonState* PointerInputModule::MouseState::GetButtonState(PointerEventData::InputButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
    {
        if ((*m_TrackedButtons)[i]->button() == button)
            return (*m_TrackedButtons)[i].Get();
    }
    // A new entry starts as NotChanged with no pointer data, so buttonData is null until
    // SetButtonState fills it.
    ostrac::Ref<ButtonState> made = ostrac::New<ButtonState>();
    made->m_Button = button;
    m_TrackedButtons->Add(made);
    return made.Get();
}

void PointerInputModule::MouseState::SetButtonState(PointerEventData::InputButton button,
                                                    FramePressState stateForMouseButton, PointerEventData* data)
{
    ButtonState* state = GetButtonState(button);
    // The tracked entry is changed in place, so a pointer obtained earlier from GetButtonState
    // sees the new frame's values.
    state->eventData()->buttonState = stateForMouseButton;
    state->eventData()->buttonData = ostrac::Ref<PointerEventData>(data);
}

bool PointerInputModule::GetPointerData(int32_t id, ostrac::Ref<PointerEventData>& data, bool create)
{
    data = ostrac::Ref<PointerEventData>(GetLastPointerEventData(id));
    // False covers both a record that already existed and, without create, one that is missing.
    // Callers that pass create as false must test data, not the return value.
    if (data || !create)
        return false;
    data = ostrac::New<PointerEventData>(eventSystem());
    data->pointerId = id;
    m_PointerData->Add(data);
    return true;
}

void PointerInputModule::RemovePointerData(PointerEventData* data)
{
    for (int32_t i = 0; i < m_PointerData->Count(); ++i)
    {
        // The match is by id, so another record object with the same id also removes the entry.
        // The loop ends right after RemoveAt, before the shifted indices could matter, and an
        // unknown id changes nothing.
        if ((*m_PointerData)[i]->pointerId == data->pointerId)
        {
            m_PointerData->RemoveAt(i);
            return;
        }
    }
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int32_t id)
{
    for (int32_t i = 0; i < m_PointerData->Count(); ++i)
    {
        if ((*m_PointerData)[i]->pointerId == id)
            return (*m_PointerData)[i].Get();
    }
    return nullptr;
}

bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId)
{
    PointerEventData* data = GetLastPointerEventData(pointerId);
    // Answers from the object last recorded as entered; no new raycast is made, so the result is
    // as old as the last hover update.
    return data != nullptr && !MoxelEngine::Object::EqualsNull(data->pointerEnter.Get());
}

void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to)
{
    // Only position, movement, scroll, raycast and hover values are copied. The pressed object,
    // press position, click count and drag state stay with the target, which lets each mouse
    // button keep its own press and drag.
    to->position = from->position;
    to->delta = from->delta;
    to->scrollDelta = from->scrollDelta;
    to->pointerCurrentRaycast = from->pointerCurrentRaycast;
    to->pointerPressRaycast = from->pointerPressRaycast;
    to->pointerEnter = from->pointerEnter;
}

PointerInputModule::FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId)
{
    const bool down = Input::GetMouseButtonDown(buttonId);
    const bool up = Input::GetMouseButtonUp(buttonId);
    // A quick click can go down and up within one frame. This case is tested first, as either
    // single test would lose the other half of the click.
    if (down && up)
        return FramePressState::PressedAndReleased;
    if (down)
        return FramePressState::Pressed;
    return up ? FramePressState::Released : FramePressState::NotChanged;
}

void PointerInputModule::RaycastPointer(PointerEventData* pointerEvent)
{
    if (!MoxelEngine::Object::EqualsNull(eventSystem()))
        eventSystem()->RaycastAll(pointerEvent, m_RaycastResultCache.Get());
    pointerEvent->pointerCurrentRaycast = FindFirstRaycast(*m_RaycastResultCache);
    // The cache is shared by successive pointers, so it is emptied once the first hit has been
    // taken; otherwise these hits would mix with those of the next raycast.
    m_RaycastResultCache->Clear();
}

PointerInputModule::MouseState* PointerInputModule::GetMousePointerEventData()
{
    ostrac::Ref<PointerEventData> left;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector2 mouse(Input::mousePosition());
    // A new record has no earlier position. Setting it first makes the delta below zero instead of
    // a jump from the default position.
    if (created)
        left->position = mouse;
    // Must come before the position is overwritten: from (100, 50) to (110, 45) the delta is (10,
    // -5).
    left->delta = mouse - left->position;
    left->position = mouse;
    left->scrollDelta = Input::mouseScrollDelta();
    left->button = PointerEventData::InputButton::Left;
    RaycastPointer(left.Get());

    ostrac::Ref<PointerEventData> right;
    GetPointerData(kMouseRightId, right, true);
    // The buttons share one cursor, so the left record's raycast is reused instead of casting
    // again for the right and middle records. The button is set after the copy for each of them.
    CopyFromTo(left.Get(), right.Get());
    right->button = PointerEventData::InputButton::Right;
    ostrac::Ref<PointerEventData> middle;
    GetPointerData(kMouseMiddleId, middle, true);
    CopyFromTo(left.Get(), middle.Get());
    middle->button = PointerEventData::InputButton::Middle;

    m_MouseState->SetButtonState(PointerEventData::InputButton::Left, StateForMouseButton(0), left.Get());
    m_MouseState->SetButtonState(PointerEventData::InputButton::Right, StateForMouseButton(1), right.Get());
    m_MouseState->SetButtonState(PointerEventData::InputButton::Middle, StateForMouseButton(2), middle.Get());
    return m_MouseState.Get();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released)
{
    ostrac::Ref<PointerEventData> data;
    const bool created = GetPointerData(input.fingerId(), data, true);
    data->Reset();
    // A finger without a record counts as pressed even if its phase is not Began, so a touch whose
    // start was not seen still gets a press.
    pressed = created || input.phase() == TouchPhase::Began;
    // A cancelled touch is released like one that ended, so its press and drag do not stay open.
    released = input.phase() == TouchPhase::Canceled || input.phase() == TouchPhase::Ended;
    if (created)
        data->position = input.position();
    // A reused record may still hold the position of an earlier touch with the same finger id, so
    // a press reports no movement.
    data->delta = pressed ? Vector2::zero() : input.position() - data->position;
    data->position = input.position();
    data->button = PointerEventData::InputButton::Left;
    RaycastPointer(data.Get());
    return data.Get();
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold)
{
    if (!useDragThreshold)
        return true;
    // Squared lengths are compared, which avoids a square root, and reaching the threshold is
    // enough: with a threshold of 5, a move by (3, 4) gives 25 >= 25 and starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessMove(PointerEventData* pointerEvent)
{
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->pointerCurrentRaycast.gameObject());
}

void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent)
{
    PointerEventData& data = *pointerEvent;
    // A pointer held still sends neither begin-drag nor drag events in this frame.
    if (!data.IsPointerMoving())
        return;
    const bool hasDrag = !MoxelEngine::Object::EqualsNull(data.pointerDrag.Get());
    // Without an event system the threshold is 0, so any distance passes the test.
    const float threshold =
        MoxelEngine::Object::EqualsNull(eventSystem()) ? 0.0f : static_cast<float>(eventSystem()->pixelDragThreshold());
    if (hasDrag && !data.dragging &&
        ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold))
    {
        // The begin event goes out while dragging is still false; the flag set after it keeps the
        // event from being sent again in later frames.
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), &data, ExecuteEvents::beginDragHandler());
        data.dragging = true;
    }
    // The drag object is tested again instead of reusing hasDrag, because the begin handler has
    // run in between and may have changed it.
    if (data.dragging && !MoxelEngine::Object::EqualsNull(data.pointerDrag.Get()))
    {
        // A drag of another object cancels the pending click.
        if (data.pointerPress() != data.pointerDrag.Get())
        {
            // The pressed object gets its pointer-up here, before the reference is cleared. If
            // pressed and dragged object are the same, this block is skipped and eligibleForClick
            // stays set, so Release can still send a click after the drag.
            ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), &data, ExecuteEvents::pointerUpHandler());
            data.eligibleForClick = false;
            data.set_pointerPress(nullptr);
            data.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), &data, ExecuteEvents::dragHandler());
    }
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent)
{
    // While no event system is current the selection is left alone.
    if (EventSystem::current() == nullptr || MoxelEngine::Object::EqualsNull(eventSystem()))
        return;
    // The select handler found for the object is compared, not the object itself, so a press on
    // something whose handler is already selected keeps the selection. Any other handler, or none,
    // clears it.
    ostrac::Ref<GameObject> selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler.Get() != eventSystem()->currentSelectedGameObject())
        eventSystem()->SetSelectedGameObject(nullptr, pointerEvent);
}

void PointerInputModule::ClearSelection()
{
    BaseEventData* baseEventData = GetBaseEventData();
    // The exits must be sent before the list is cleared, because the records hold which objects
    // the pointers have entered.
    for (int32_t i = 0; i < m_PointerData->Count(); ++i)
        HandlePointerExitAndEnter((*m_PointerData)[i].Get(), nullptr);
    m_PointerData->Clear();
    if (EventSystem::current() != nullptr && !MoxelEngine::Object::EqualsNull(eventSystem()))
        eventSystem()->SetSelectedGameObject(nullptr, baseEventData);
}

void PointerInputModule::ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released, HoverAtRelease hover)
{
    GameObject* currentOverGo = pointerEvent->pointerCurrentRaycast.gameObject();
    // Press runs before release, so a PressedAndReleased frame goes through the whole sequence.
    // Both use the same object under the pointer, read once above.
    if (pressed)
        Press(*pointerEvent, currentOverGo, hover);
    if (released)
        Release(*pointerEvent, currentOverGo, hover);
}

void PointerInputModule::Press(PointerEventData& data, GameObject* currentOverGo, HoverAtRelease hover)
{
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    data.useDragThreshold = true;
    // ProcessDrag measures the drag distance from this point, so it stays fixed until the next
    // press.
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Deselection comes before the pointer-down event, so a handler that selects its object during
    // that event is not undone.
    DeselectIfSelectionChanged(currentOverGo, &data);
    // A touch hovers only while it is down: it enters at the press.
    if (hover == HoverAtRelease::Touch && data.pointerEnter.Get() != currentOverGo)
    {
        HandlePointerExitAndEnter(&data, currentOverGo);
        data.pointerEnter = ostrac::Ref<GameObject>(currentOverGo);
    }
    ostrac::Ref<GameObject> newPressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(currentOverGo, &data, ExecuteEvents::pointerDownHandler());
    // An object may handle clicks but not pointer-down. Taking its click handler as the pressed
    // object lets Release find the same object and send the click.
    if (!newPressed)
        newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    const float now = Time::unscaledTime();
    // The time runs from press to press, so clickTime is updated only after the test. Presses on
    // one object at 10.0, 10.2 and 10.6 seconds count 1, 2 and 1, as the last gap of 0.4 is not
    // under 0.3.
    if (newPressed.Get() == data.lastPress.Get())
        data.clickCount = now - data.clickTime < kMultiClickSeconds ? data.clickCount + 1 : 1;
    else
        data.clickCount = 1;
    data.set_pointerPress(newPressed.Get());
    data.rawPointerPress = ostrac::Ref<GameObject>(currentOverGo);
    data.clickTime = now;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
    // The drag object hears of a possible drag at the press, before any movement. A handler can
    // use this to change useDragThreshold, which was set to true above and is read later by
    // ProcessDrag.
    if (data.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), &data,
                                                                ExecuteEvents::initializePotentialDrag());
}

void PointerInputModule::Release(PointerEventData& data, GameObject* currentOverGo, HoverAtRelease hover)
{
    // The order is pointer-up, then click or drop, then end of drag. The press and drag references
    // are cleared only after the events that need them.
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), &data, ExecuteEvents::pointerUpHandler());
    ostrac::Ref<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    const bool hasDrag = !MoxelEngine::Object::EqualsNull(data.pointerDrag.Get());
    // A click needs the release to be over the same handler that was pressed, and no drag that
    // withdrew eligibleForClick. Otherwise, if there is a drag object, what lies under the pointer
    // is offered the drop while pointerDrag is still set, so the receiver can read what was
    // dragged.
    if (data.pointerPress() == clickHandler.Get() && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress(), &data, ExecuteEvents::pointerClickHandler());
    else if (hasDrag)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, &data, ExecuteEvents::dropHandler());
    data.eligibleForClick = false;
    data.set_pointerPress(nullptr);
    data.rawPointerPress = nullptr;
    // Only a drag that really began gets an end event; a drag object that never passed the
    // threshold is just forgotten.
    if (hasDrag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), &data, ExecuteEvents::endDragHandler());
    data.dragging = false;
    data.pointerDrag = nullptr;
    if (hover == HoverAtRelease::Touch)
    {
        // A lifted finger hovers over nothing, so the entered object gets its exit and the record
        // is emptied.
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(data.pointerEnter.Get(), &data,
                                                             ExecuteEvents::pointerExitHandler());
        data.pointerEnter = nullptr;
    }
    else if (currentOverGo != data.pointerEnter.Get())
    {
        // Two steps: the pointer first leaves what it had entered, then enters the object now
        // under it, or nothing if the raycast found none.
        HandlePointerExitAndEnter(&data, nullptr);
        HandlePointerExitAndEnter(&data, currentOverGo);
    }
}

ostrac::Ref<ostrac::String> PointerInputModule::ToString() const
{
    std::string text = "<b>Pointer Input Module of type: </b>";
    text += ostrac::GetTypeFullName(GetClass()->GetType()).c_str();
    text += "\n";
    for (int32_t i = 0; i < m_PointerData->Count(); ++i)
    {
        PointerEventData* data = (*m_PointerData)[i].Get();
        if (data == nullptr)
            continue;
        text += "<B>Pointer:</b> " + std::to_string(data->pointerId) + "\n";
        text += ostrac::Utf8(data->ToString()) + "\n";
    }
    return ostrac::String::Create(text.c_str());
}
}  // namespace MoxelEngine::EventSystems

// The slash names register these types as nested in PointerInputModule.
OSTRAC_ENUM_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PointerInputModule::FramePressState,
               "PointerInputModule/FramePressState");
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope,
                MoxelEngine::EventSystems::PointerInputModule::MouseButtonEventData, ostrac::Object,
                "PointerInputModule/MouseButtonEventData")
{
    OSTRAC_FIELDS(buttonState, buttonData);
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PointerInputModule::ButtonState,
                ostrac::Object, "PointerInputModule/ButtonState")
{
    OSTRAC_FIELDS(m_Button, m_EventData).Private();
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PointerInputModule::MouseState,
                ostrac::Object, "PointerInputModule/MouseState")
{
    OSTRAC_FIELDS(m_TrackedButtons).Private();
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PointerInputModule,
                MoxelEngine::EventSystems::BaseInputModule)
{
    // Registered as abstract, so only derived modules can be created as components.
    klass.Abstract();
    // Pointer records and button states describe live input and mean nothing after a reload, so
    // they are not serialized.
    OSTRAC_FIELDS(m_PointerData, m_MouseState).Private().NotSerialized();
}
