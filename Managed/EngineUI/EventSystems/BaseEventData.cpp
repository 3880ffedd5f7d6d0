// The event records' behaviour, text forms and registration.
#include "Managed/EngineUI/EventSystems/BaseEventData.h"

#include <string>

#include "Managed/Engine/Camera.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/EventSystems/EventText.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
namespace
{
ostrac::Ref<Camera> EventCameraOf(const RaycastResult& result)
{
    return result.module ? result.module->eventCamera() : nullptr;
}
}  // namespace

BaseEventData::BaseEventData(EventSystem* eventSystem) : m_EventSystem(eventSystem) {}

void BaseEventData::set_selectedObject(GameObject* value)
{
    // While no event system is current (the game sets it aside while an
    // advertisement shows) a record selects nothing.
    if (EventSystem::current() != nullptr && !MoxelEngine::Object::EqualsNull(m_EventSystem.Get()))
        m_EventSystem->SetSelectedGameObject(value, this);
}

PointerEventData::PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

void PointerEventData::set_pointerPress(GameObject* value)
{
    if (MoxelEngine::Object::CompareBaseObjects(m_PointerPress.Get(), value))
        return;
    lastPress = m_PointerPress;
    m_PointerPress = ostrac::Ref<GameObject>(value);
}

ostrac::Ref<Camera> PointerEventData::enterEventCamera() const { return EventCameraOf(pointerCurrentRaycast); }

ostrac::Ref<Camera> PointerEventData::pressEventCamera() const { return EventCameraOf(pointerPressRaycast); }

ostrac::Ref<ostrac::String> PointerEventData::ToString() const
{
    std::string text;
    text += "<b>Position</b>: " + TextOf(position) + "\n";
    text += "<b>delta</b>: " + TextOf(delta) + "\n";
    text += "<b>eligibleForClick</b>: " + TextOf(eligibleForClick) + "\n";
    text += "<b>pointerEnter</b>: " + TextOf(pointerEnter.Get()) + "\n";
    text += "<b>pointerPress</b>: " + TextOf(m_PointerPress.Get()) + "\n";
    text += "<b>lastPointerPress</b>: " + TextOf(lastPress.Get()) + "\n";
    text += "<b>pointerDrag</b>: " + TextOf(pointerDrag.Get()) + "\n";
    text += "<b>Use Drag Threshold</b>: " + TextOf(useDragThreshold) + "\n";
    text += "Current Rayast:\n";
    text += ostrac::Utf8(pointerCurrentRaycast.ToString());
    return ostrac::String::Create(text.c_str());
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_ENUM_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::MoveDirection);
OSTRAC_ENUM_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PointerEventData::InputButton,
               "PointerEventData/InputButton");

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::BaseEventData, ostrac::Object)
{
    OSTRAC_FIELDS(m_EventSystem, m_Used).Private();
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::AxisEventData,
                MoxelEngine::EventSystems::BaseEventData)
{
    OSTRAC_FIELDS(moveVector, moveDir);
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PointerEventData,
                MoxelEngine::EventSystems::BaseEventData)
{
    OSTRAC_FIELDS(m_PointerPress).Private();
    OSTRAC_FIELDS(hovered, pointerEnter, lastPress, rawPointerPress, pointerDrag, pointerCurrentRaycast,
                  pointerPressRaycast, eligibleForClick, pointerId, position, delta, pressPosition, clickTime,
                  clickCount, scrollDelta, useDragThreshold, dragging, button);
}
