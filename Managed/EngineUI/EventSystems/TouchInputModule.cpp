// The touch module's activation, real and faked touches, and registration.
#include "Managed/EngineUI/EventSystems/TouchInputModule.h"

#include <string>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
// Feeds pointer presses, moves and drags from real touches or from the left mouse button; Process
// picks the source on each call by asking whether touch is supported. UpdateModule shifts the
// current mouse position into the last one before reading a new one, and ShouldActivateModule
// compares the two, so mouse movement alone can activate the faked mode. Both sources go through
// ProcessTouchPress first, then move and drag while the pointer is held. A real finger's record is
// removed once it lifts, while the mouse record stays.
void TouchInputModule::UpdateModule()
{
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = Vector2(Input::mousePosition());
}

bool TouchInputModule::IsModuleSupported() { return m_AllowActivationOnStandalone || Input::touchSupported(); }

bool TouchInputModule::UseFakeInput() { return !Input::touchSupported(); }

bool TouchInputModule::ShouldActivateModule()
{
    if (!BaseInputModule::ShouldActivateModule())
        return false;
    if (UseFakeInput())
        return Input::GetMouseButtonDown(0) || (m_MousePosition - m_LastMousePosition).sqrMagnitude() > 0.0f;
    // One finger that is down is enough. A finger whose phase is Ended or Canceled does not count,
    // so a single touch that is just lifting leaves the answer false.
    for (int32_t i = 0; i < Input::touchCount(); ++i)
    {
        const TouchPhase phase = Input::GetTouch(i).phase();
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary)
            return true;
    }
    return false;
}

void TouchInputModule::DeactivateModule() { ClearSelection(); }

void TouchInputModule::Process()
{
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

void TouchInputModule::FakeTouches()
{
    MouseButtonEventData* left =
        GetMousePointerEventData()->GetButtonState(PointerEventData::InputButton::Left)->eventData();
    PointerEventData* data = left->buttonData.Get();
    // The movement that brought the mouse here was made before the touch began, so it is cleared
    // before the press, move and drag read it.
    if (left->PressedThisFrame())
        data->delta = Vector2::zero();
    ProcessTouchPress(data, left->PressedThisFrame(), left->ReleasedThisFrame());
    // A real touch does not exist before it lands, so a mouse that only hovers sends neither move
    // nor drag.
    if (Input::GetMouseButton(0))
    {
        ProcessMove(data);
        ProcessDrag(data);
    }
}

void TouchInputModule::ProcessTouchEvents()
{
    for (int32_t i = 0; i < Input::touchCount(); ++i)
    {
        const Touch touch = Input::GetTouch(i);
        // The host may reuse a finger id before this module saw its end (two
        // taps inside one frame): the old press is released first, so its
        // pressed object hears pointer-up.
        PointerEventData* previous = GetLastPointerEventData(touch.fingerId());
        // A previous record without a pressed or dragged object has nothing to release and is left
        // as it is.
        if (touch.phase() == TouchPhase::Began && previous != nullptr &&
            (previous->pointerPress() != nullptr || previous->pointerDrag))
            ProcessTouchPress(previous, false, true);
        bool pressed = false;
        bool released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(data, pressed, released);
        // The record goes only after ProcessTouchPress has used it for the release; a lifted
        // finger gets no further move or drag.
        if (!released)
        {
            ProcessMove(data);
            ProcessDrag(data);
        }
        else
            RemovePointerData(data);
    }
}

void TouchInputModule::ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released)
{
    ProcessPress(pointerEvent, pressed, released, HoverAtRelease::Touch);
}

ostrac::Ref<ostrac::String> TouchInputModule::ToString() const
{
    // The cast only allows calls to non-const methods such as UseFakeInput.
    auto* self = const_cast<TouchInputModule*>(this);
    std::string text = self->UseFakeInput() ? "Input: Faked" : "Input: Touch";
    if (self->UseFakeInput())
    {
        // Without a left mouse record the text is the heading alone.
        if (PointerEventData* mouse = self->GetLastPointerEventData(kMouseLeftId))
            text += "\n" + ostrac::Utf8(mouse->ToString());
    }
    else
    {
        for (int32_t i = 0; i < m_PointerData->Count(); ++i)
        {
            PointerEventData* data = (*m_PointerData)[i].Get();
            text += "\n[" + std::to_string(data->pointerId) + ", " + ostrac::Utf8(data->ToString()) + "]";
        }
    }
    return ostrac::String::Create(text.c_str());
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::TouchInputModule,
                MoxelEngine::EventSystems::PointerInputModule)
{
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::EventSystems::EventSystem>();
    OSTRAC_FIELDS(m_LastMousePosition, m_MousePosition).Private().NotSerialized();
    OSTRAC_FIELDS(m_AllowActivationOnStandalone).Private().Attribute<MoxelEngine::SerializeField>();
}
