// The standalone module's activation, navigation with key repeat, mouse
// events and registration.
#include "Managed/EngineUI/EventSystems/StandaloneInputModule.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
namespace
{
// Drives the selected object from keyboard or gamepad axes and buttons, and the objects under the
// cursor from the mouse. UpdateModule records the mouse position, which ShouldActivateModule
// compares with the previous one to notice movement. Process first offers the selected object an
// update event, then a move, then submit or cancel, each step running only if the earlier ones
// were not used; mouse events are processed in any case. The move step keeps its time, direction
// and repeat count between frames to pace a held direction.
bool IsAboutZero(float value) { return Mathf::Approximately(value, 0.0f); }

// -1 or 1 for a button that went down this frame; the axis value otherwise.
float Snapped(float value, bool buttonDown)
{
    // Zero has no direction and stays zero. On the frame of a press an axis at 0.05 becomes 1 and
    // one at -0.3 becomes -1, so a slowly rising axis still moves at once.
    if (!buttonDown || value == 0.0f)
        return value;
    return value < 0.0f ? -1.0f : 1.0f;
}
}  // namespace

void StandaloneInputModule::UpdateModule()
{
    // The old value must be saved first; the other order would make both positions equal and hide
    // all mouse movement.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = Vector2(Input::mousePosition());
}

bool StandaloneInputModule::IsModuleSupported() { return m_AllowActivationOnMobileDevice || Input::mousePresent(); }

bool StandaloneInputModule::ShouldActivateModule()
{
    // The base conditions are required; after that, any single input below is enough.
    if (!BaseInputModule::ShouldActivateModule())
        return false;
    return Input::GetButtonDown(m_SubmitButton) || Input::GetButtonDown(m_CancelButton) ||
           !IsAboutZero(Input::GetAxisRaw(m_HorizontalAxis)) || !IsAboutZero(Input::GetAxisRaw(m_VerticalAxis)) ||
           (m_MousePosition - m_LastMousePosition).sqrMagnitude() > 0.0f || Input::GetMouseButtonDown(0);
}

void StandaloneInputModule::ActivateModule()
{
    PointerInputModule::ActivateModule();
    m_MousePosition = Vector2(Input::mousePosition());
    // Both positions start equal, so movement made while the module was inactive does not count.
    m_LastMousePosition = m_MousePosition;
    EventSystem* system = eventSystem();
    if (MoxelEngine::Object::EqualsNull(system) || EventSystem::current() == nullptr)
        return;
    GameObject* toSelect = system->currentSelectedGameObject();
    // An existing selection is kept; the event system's first selection is used only when there is
    // none.
    if (MoxelEngine::Object::EqualsNull(toSelect))
        toSelect = system->firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule()
{
    PointerInputModule::DeactivateModule();
    // Ends hover, drops the pointer records and clears the selection, so nothing stays highlighted
    // by a module that no longer runs.
    ClearSelection();
}

void StandaloneInputModule::Process()
{
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (!MoxelEngine::Object::EqualsNull(eventSystem()) && eventSystem()->sendNavigationEvents())
    {
        if (!usedEvent)
            usedEvent = SendMoveEventToSelectedObject();
        if (!usedEvent)
            SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    GameObject* selected =
        MoxelEngine::Object::EqualsNull(eventSystem()) ? nullptr : eventSystem()->currentSelectedGameObject();
    if (MoxelEngine::Object::EqualsNull(selected))
        return false;
    BaseEventData* data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, ExecuteEvents::updateSelectedHandler());
    // The return value tells Process whether a handler consumed the event, which then stops
    // navigation for this frame.
    return data->used();
}

Vector2 StandaloneInputModule::GetRawMoveVector()
{
    // The axis names double as button names, so a fresh press on either axis is snapped
    // separately.
    return Vector2(Snapped(Input::GetAxisRaw(m_HorizontalAxis), Input::GetButtonDown(m_HorizontalAxis)),
                   Snapped(Input::GetAxisRaw(m_VerticalAxis), Input::GetButtonDown(m_VerticalAxis)));
}

bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    const float now = Time::unscaledTime();
    const Vector2 movement = GetRawMoveVector();
    if (IsAboutZero(movement.x) && IsAboutZero(movement.y))
    {
        // Returning to neutral ends the run, so the next move counts as a first one again.
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    bool allow = Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis);
    // Similar means less than 90 degrees apart: (1, 0) and (0.7, 0.7) give 0.7, while (1, 0) and
    // (0, 1) give 0 and count as a turn.
    const bool similarDir = Vector2::Dot(movement, m_LastMoveVector) > 0.0f;
    if (!allow)
    {
        // The first repeat waits for the longer delay, later ones for the action rate. With a
        // delay of 0.5 and 10 actions per second, a direction held from time 0 moves at once, then
        // after 0.5 seconds, then about every 0.1. A new button press skips the wait.
        if (similarDir && m_ConsecutiveMoveCount == 1)
            allow = now > m_PrevActionTime + m_RepeatDelay;
        else
            allow = now > m_PrevActionTime + 1.0f / m_InputActionsPerSecond;
    }
    // Waiting for the next repeat reports the event as unused, so submit and cancel still work
    // while a direction is held.
    if (!allow)
        return false;
    AxisEventData* axisEventData = GetAxisEventData(movement.x, movement.y, kDefaultMoveDeadZone);
    if (axisEventData->moveDir != MoveDirection::None)
    {
        GameObject* selected =
            MoxelEngine::Object::EqualsNull(eventSystem()) ? nullptr : eventSystem()->currentSelectedGameObject();
        ExecuteEvents::Execute<IMoveHandler>(selected, axisEventData, ExecuteEvents::moveHandler());
        // A turn resets the count before it is raised, so it becomes 1 and the new direction gets
        // the long first delay.
        if (!similarDir)
            m_ConsecutiveMoveCount = 0;
        ++m_ConsecutiveMoveCount;
        m_PrevActionTime = now;
        m_LastMoveVector = movement;
    }
    else
        m_ConsecutiveMoveCount = 0;
    return axisEventData->used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    if (MoxelEngine::Object::EqualsNull(eventSystem()) ||
        MoxelEngine::Object::EqualsNull(eventSystem()->currentSelectedGameObject()))
        return false;
    BaseEventData* data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton))
        ExecuteEvents::Execute<ISubmitHandler>(eventSystem()->currentSelectedGameObject(), data,
                                               ExecuteEvents::submitHandler());
    // The selection is read again because the submit handler may have changed it. Both events
    // share one data object, so use by either is reported.
    if (Input::GetButtonDown(m_CancelButton))
        ExecuteEvents::Execute<ICancelHandler>(eventSystem()->currentSelectedGameObject(), data,
                                               ExecuteEvents::cancelHandler());
    return data->used();
}

void StandaloneInputModule::ProcessMouseEvent()
{
    MouseState* mouseData = GetMousePointerEventData();
    MouseButtonEventData* left = mouseData->GetButtonState(PointerEventData::InputButton::Left)->eventData();
    // Press and release come before the drag. A button released in this frame has lost its drag
    // object by then, so no drag event follows its end event.
    ProcessMousePress(left);
    ProcessMove(left->buttonData.Get());
    ProcessDrag(left->buttonData.Get());
    // The right and middle buttons skip ProcessMove, since the one cursor's hover is already
    // handled through the left record.
    for (PointerEventData::InputButton button :
         {PointerEventData::InputButton::Right, PointerEventData::InputButton::Middle})
    {
        MouseButtonEventData* other = mouseData->GetButtonState(button)->eventData();
        ProcessMousePress(other);
        ProcessDrag(other->buttonData.Get());
    }
    PointerEventData* leftData = left->buttonData.Get();
    // Scrolling is read from the left record, which receives the wheel movement whichever button
    // is held.
    if (!IsAboutZero(leftData->scrollDelta.sqrMagnitude()))
    {
        ostrac::Ref<GameObject> scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(leftData->pointerCurrentRaycast.gameObject());
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scrollHandler.Get(), leftData, ExecuteEvents::scrollHandler());
    }
}

void StandaloneInputModule::ProcessMousePress(MouseButtonEventData* data)
{
    ProcessPress(data->buttonData.Get(), data->PressedThisFrame(), data->ReleasedThisFrame(), HoverAtRelease::Mouse);
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_ENUM_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::StandaloneInputModule::InputMode,
               "StandaloneInputModule/InputMode");
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::StandaloneInputModule,
                MoxelEngine::EventSystems::PointerInputModule)
{
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::EventSystems::EventSystem>();
    // These fields track the current input and are reset at run time; the group below holds the
    // settings and is serialized.
    OSTRAC_FIELDS(m_PrevActionTime, m_LastMoveVector, m_ConsecutiveMoveCount, m_LastMousePosition, m_MousePosition)
        .Private()
        .NotSerialized();
    OSTRAC_FIELDS(m_HorizontalAxis, m_VerticalAxis, m_SubmitButton, m_CancelButton, m_InputActionsPerSecond,
                  m_RepeatDelay, m_AllowActivationOnMobileDevice)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
}
