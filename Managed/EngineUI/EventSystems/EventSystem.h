// EventSystem: the hub of the UI library's input. The current one ticks the
// input modules of its game object each frame, chooses the active one and
// lets it turn input into events; it owns the selection and orders the hits
// of every enabled raycaster under a pointer.
#pragma once

#include <cstdint>

#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::EventSystems
{
class BaseEventData;
class BaseInputModule;
class PointerEventData;
struct RaycastResult;

inline constexpr const char kLastSelectedObsolete[] = "lastSelectedGameObject is no longer supported";

class EventSystem : public UIBehaviour
{
public:
    using ModuleList = ostrac::List<ostrac::Ref<BaseInputModule>>;
    using RaycastResultList = ostrac::List<RaycastResult>;

    // Out of line: the records and modules it holds are complete only there.
    EventSystem();
    ~EventSystem() override;

    // The event system that runs; null when none is enabled (a destroyed
    // one counts as none). Scripts may set it.
    static EventSystem* current();
    static void set_current(EventSystem* value);

    bool sendNavigationEvents() const { return m_sendNavigationEvents; }
    void set_sendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
    int32_t pixelDragThreshold() const { return m_DragThreshold; }
    void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    BaseInputModule* currentInputModule() const { return m_CurrentInputModule.Get(); }
    GameObject* firstSelectedGameObject() const { return m_FirstSelected.Get(); }
    void set_firstSelectedGameObject(GameObject* value) { m_FirstSelected = ostrac::Ref<GameObject>(value); }
    GameObject* currentSelectedGameObject() const { return m_CurrentSelected.Get(); }
    // Obsolete: always null.
    GameObject* lastSelectedGameObject() const { return nullptr; }
    bool alreadySelecting() const { return m_SelectionGuard; }
    // The spare record of selection changes, made on first use.
    BaseEventData* baseEventDataCache();

    // Rebuilds the list from this object's enabled, active input modules.
    void UpdateModules();
    // A request made while a selection change is delivered is refused and logged.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
    void SetSelectedGameObject(GameObject* selected) { SetSelectedGameObject(selected, baseEventDataCache()); }
    // Clears the list, then appends every active raycaster's hits and orders them.
    void RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults);
    // Negative when lhs comes first, 0 when neither does.
    static int32_t RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);
    bool IsPointerOverGameObject() { return IsPointerOverGameObject(-1); }
    bool IsPointerOverGameObject(int32_t pointerId);
    ostrac::Ref<ostrac::String> ToString() const;

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;
    void ChangeEventModule(BaseInputModule* module);

    ostrac::Ref<ModuleList> m_SystemInputModules;
    ostrac::Ref<BaseInputModule> m_CurrentInputModule;
    ostrac::Ref<GameObject> m_FirstSelected;
    bool m_sendNavigationEvents = true;
    int32_t m_DragThreshold = 5;
    ostrac::Ref<GameObject> m_CurrentSelected;
    bool m_SelectionGuard = false;
    ostrac::Ref<BaseEventData> m_DummyData;

    static inline ostrac::Ref<EventSystem> s_Current;
};
}  // namespace MoxelEngine::EventSystems
