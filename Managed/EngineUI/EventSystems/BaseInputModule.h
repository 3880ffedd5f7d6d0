// BaseInputModule: the base of every input module. It joins the event
// system of its game object, answers the event system's activation
// questions and holds what all modules share: the first valid hit, the
// move direction of a vector, the common ancestor of two objects and the
// hover bookkeeping that sends pointer-enter and pointer-exit.
#pragma once

#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"

namespace MoxelEngine::EventSystems
{
// The dead zone of the move direction when none is given.
inline constexpr float kDefaultMoveDeadZone = 0.6f;

class BaseInputModule : public UIBehaviour
{
public:
    EventSystem* eventSystem() const { return m_EventSystem.Get(); }

    // This frame's input as events; called while the module is current.
    virtual void Process() = 0;
    virtual AxisEventData* GetAxisEventData(float x, float y, float moveDeadZone);
    // The module's one base record, reset.
    virtual BaseEventData* GetBaseEventData();
    virtual bool IsPointerOverGameObject(int32_t pointerId);
    virtual bool ShouldActivateModule();
    virtual void DeactivateModule() {}
    virtual void ActivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() { return true; }

    // The first candidate with a live game object; a default result when none.
    static RaycastResult FindFirstRaycast(const EventSystem::RaycastResultList& candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = kDefaultMoveDeadZone);
    // The lowest object both are under (either one itself), or null.
    static GameObject* FindCommonRoot(GameObject* g1, GameObject* g2);
    // Exit for what the pointer left, enter for what it reached, each object
    // of a chain on its own; the common root and above hear nothing.
    void HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget);

    void OnEnable() override;
    void OnDisable() override;

protected:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<EventSystem::RaycastResultList> m_RaycastResultCache = EventSystem::RaycastResultList::Create();

private:
    ostrac::Ref<AxisEventData> m_AxisEventData;
    ostrac::Ref<EventSystem> m_EventSystem;
    ostrac::Ref<BaseEventData> m_BaseEventData;
};
}  // namespace MoxelEngine::EventSystems
