// The records that travel with the event system's events: BaseEventData
// (the owning event system and the used flag), AxisEventData (a move) and
// PointerEventData (everything known about one pointer). Input modules own
// and reuse them; handlers read them and may mark them used.
#pragma once

#include <cstdint>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/EventSystems/RaycastResult.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine::EventSystems
{
enum class MoveDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4,
};

class BaseEventData : public ostrac::Object
{
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr);

    void Reset() { m_Used = false; }
    void Use() { m_Used = true; }
    bool used() const { return m_Used; }
    // Selects through the owning event system with this record; nothing
    // without one.
    void set_selectedObject(GameObject* value);

protected:
    EventSystem* eventSystem() const { return m_EventSystem.Get(); }

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<EventSystem> m_EventSystem;
    bool m_Used = false;
};

class AxisEventData : public BaseEventData
{
public:
    explicit AxisEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

    Vector2 moveVector{};
    MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData
{
public:
    enum class InputButton : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    };
    using GameObjectList = ostrac::List<ostrac::Ref<GameObject>>;

    explicit PointerEventData(EventSystem* eventSystem = nullptr);

    GameObject* pointerPress() const { return m_PointerPress.Get(); }
    // A change keeps the previous object in lastPress; the same object (or
    // a destroyed one where null is stored) changes nothing.
    void set_pointerPress(GameObject* value);
    // The event cameras of the current and of the press hit's raycaster.
    ostrac::Ref<Camera> enterEventCamera() const;
    ostrac::Ref<Camera> pressEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    ostrac::Ref<ostrac::String> ToString() const;

    ostrac::Ref<GameObjectList> hovered = GameObjectList::Create();
    ostrac::Ref<GameObject> pointerEnter;
    ostrac::Ref<GameObject> lastPress;
    ostrac::Ref<GameObject> rawPointerPress;
    ostrac::Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    int32_t pointerId = -1;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    float clickTime = 0.0f;
    int32_t clickCount = 0;
    Vector2 scrollDelta{};
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<GameObject> m_PointerPress;
};
} // namespace MoxelEngine::EventSystems
