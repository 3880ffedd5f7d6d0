// The event system's frame, selection and hit order, and its registration.
#include "Managed/EngineUI/EventSystems/EventSystem.h"

#include <algorithm>
#include <string>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/BaseInputModule.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"
#include "Managed/EngineUI/EventSystems/EventText.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Managed/EngineUI/EventSystems/RaycasterManager.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace MoxelEngine::EventSystems
{
namespace
{
// Higher first: negative when lhs holds the higher value.
int32_t HigherFirst(float lhs, float rhs) { return lhs > rhs ? -1 : (lhs < rhs ? 1 : 0); }
int32_t LowerFirst(float lhs, float rhs) { return -HigherFirst(lhs, rhs); }
}  // namespace

EventSystem::EventSystem() : m_SystemInputModules(ModuleList::Create()) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current()
{
    return MoxelEngine::Object::EqualsNull(s_Current.Get()) ? nullptr : s_Current.Get();
}

void EventSystem::set_current(EventSystem* value) { s_Current = ostrac::Ref<EventSystem>(value); }

BaseEventData* EventSystem::baseEventDataCache()
{
    if (!m_DummyData)
        m_DummyData = ostrac::New<BaseEventData>(this);
    return m_DummyData.Get();
}

void EventSystem::UpdateModules()
{
    GetComponents<BaseInputModule>(m_SystemInputModules);
    for (int32_t i = m_SystemInputModules->Count() - 1; i >= 0; --i)
    {
        BaseInputModule* module = (*m_SystemInputModules)[i].Get();
        if (MoxelEngine::Object::EqualsNull(module) || !module->IsActive())
            m_SystemInputModules->RemoveAt(i);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer)
{
    if (m_SelectionGuard)
    {
        Debug::LogError(("Attempting to select " + TextOf(selected) + "while already selecting an object.").c_str());
        return;
    }
    m_SelectionGuard = true;
    if (MoxelEngine::Object::CompareBaseObjects(selected, m_CurrentSelected.Get()))
    {
        m_SelectionGuard = false;
        return;
    }
    ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected.Get(), pointer, ExecuteEvents::deselectHandler());
    m_CurrentSelected = ostrac::Ref<GameObject>(selected);
    ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected.Get(), pointer, ExecuteEvents::selectHandler());
    m_SelectionGuard = false;
}

int32_t EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs)
{
    if (!MoxelEngine::Object::CompareBaseObjects(lhs.module.Get(), rhs.module.Get()))
    {
        ostrac::Ref<Camera> lhsCamera = lhs.module ? lhs.module->eventCamera() : nullptr;
        ostrac::Ref<Camera> rhsCamera = rhs.module ? rhs.module->eventCamera() : nullptr;
        if (!MoxelEngine::Object::EqualsNull(lhsCamera.Get()) && !MoxelEngine::Object::EqualsNull(rhsCamera.Get()) &&
            lhsCamera->depth() != rhsCamera->depth())
            return lhsCamera->depth() < rhsCamera->depth() ? 1 : -1;
        const int32_t lhsSort = lhs.module ? lhs.module->sortOrderPriority() : BaseRaycaster::kLowestPriority;
        const int32_t rhsSort = rhs.module ? rhs.module->sortOrderPriority() : BaseRaycaster::kLowestPriority;
        if (lhsSort != rhsSort)
            return lhsSort > rhsSort ? -1 : 1;
        const int32_t lhsRender = lhs.module ? lhs.module->renderOrderPriority() : BaseRaycaster::kLowestPriority;
        const int32_t rhsRender = rhs.module ? rhs.module->renderOrderPriority() : BaseRaycaster::kLowestPriority;
        if (lhsRender != rhsRender)
            return lhsRender > rhsRender ? -1 : 1;
    }
    if (lhs.sortingLayer != rhs.sortingLayer)
        return lhs.sortingLayer > rhs.sortingLayer ? -1 : 1;
    if (lhs.sortingOrder != rhs.sortingOrder)
        return lhs.sortingOrder > rhs.sortingOrder ? -1 : 1;
    if (lhs.depth != rhs.depth)
        return lhs.depth > rhs.depth ? -1 : 1;
    if (const int32_t byDistance = LowerFirst(lhs.distance, rhs.distance); byDistance != 0)
        return byDistance;
    return LowerFirst(lhs.index, rhs.index);
}

void EventSystem::RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults)
{
    raycastResults->Clear();
    RaycasterManager::RaycasterList& raycasters = *RaycasterManager::GetRaycasters();
    for (int32_t i = 0; i < raycasters.Count(); ++i)
    {
        BaseRaycaster* raycaster = raycasters[i].Get();
        if (MoxelEngine::Object::EqualsNull(raycaster) || !raycaster->IsActive())
            continue;
        raycaster->Raycast(eventData, raycastResults);
    }
    // The comparison is no strict weak order (the camera rule needs two
    // cameras), so a plain sort could read outside the list; a stable sort
    // stays inside whatever it answers and keeps equal hits in append order.
    ostrac::ScriptVector<RaycastResult> sorted;
    sorted.reserve(static_cast<size_t>(raycastResults->Count()));
    for (int32_t i = 0; i < raycastResults->Count(); ++i)
        sorted.push_back((*raycastResults)[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RaycastResult& lhs, const RaycastResult& rhs) { return RaycastComparer(lhs, rhs) < 0; });
    for (int32_t i = 0; i < raycastResults->Count(); ++i)
        (*raycastResults)[i] = std::move(sorted[static_cast<size_t>(i)]);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId)
{
    if (MoxelEngine::Object::EqualsNull(m_CurrentInputModule.Get()))
        return false;
    return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
}

ostrac::Ref<ostrac::String> EventSystem::ToString() const
{
    std::string text = "<b>Selected:</b>" + TextOf(m_CurrentSelected.Get()) + "\n\n\n";
    text += MoxelEngine::Object::EqualsNull(m_CurrentInputModule.Get())
                ? std::string("No module")
                : ostrac::Utf8(m_CurrentInputModule->ToString());
    return ostrac::String::Create(text.c_str());
}

void EventSystem::OnEnable()
{
    UIBehaviour::OnEnable();
    if (current() == nullptr)
        set_current(this);
}

void EventSystem::OnDisable()
{
    if (!MoxelEngine::Object::EqualsNull(m_CurrentInputModule.Get()))
    {
        m_CurrentInputModule->DeactivateModule();
        m_CurrentInputModule = nullptr;
    }
    if (s_Current.Get() == this)
        set_current(nullptr);
    UIBehaviour::OnDisable();
}

void EventSystem::ChangeEventModule(BaseInputModule* module)
{
    if (m_CurrentInputModule.Get() == module)
        return;
    if (!MoxelEngine::Object::EqualsNull(m_CurrentInputModule.Get()))
        m_CurrentInputModule->DeactivateModule();
    if (!MoxelEngine::Object::EqualsNull(module))
        module->ActivateModule();
    m_CurrentInputModule = ostrac::Ref<BaseInputModule>(module);
}

void EventSystem::Update()
{
    if (current() != this)
        return;
    for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i)
    {
        if (BaseInputModule* module = (*m_SystemInputModules)[i].Get(); !MoxelEngine::Object::EqualsNull(module))
            module->UpdateModule();
    }
    bool changedModule = false;
    for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i)
    {
        BaseInputModule* module = (*m_SystemInputModules)[i].Get();
        // A module destroyed since the list was built is skipped.
        if (MoxelEngine::Object::EqualsNull(module) || !module->IsModuleSupported() || !module->ShouldActivateModule())
            continue;
        if (m_CurrentInputModule.Get() != module)
        {
            ChangeEventModule(module);
            changedModule = true;
        }
        break;
    }
    if (MoxelEngine::Object::EqualsNull(m_CurrentInputModule.Get()))
    {
        for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i)
        {
            BaseInputModule* module = (*m_SystemInputModules)[i].Get();
            if (!MoxelEngine::Object::EqualsNull(module) && module->IsModuleSupported())
            {
                ChangeEventModule(module);
                changedModule = true;
                break;
            }
        }
    }
    if (!changedModule && !MoxelEngine::Object::EqualsNull(m_CurrentInputModule.Get()))
        m_CurrentInputModule->Process();
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::EventSystem,
                MoxelEngine::EventSystems::UIBehaviour)
{
    OSTRAC_FIELDS(m_SystemInputModules, m_CurrentInputModule).Private().NotSerialized();
    OSTRAC_FIELDS(m_FirstSelected)
        .Private()
        .Attribute<MoxelEngine::SerializeField>()
        .Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>("m_Selected");
    OSTRAC_FIELDS(m_sendNavigationEvents, m_DragThreshold).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_CurrentSelected, m_SelectionGuard, m_DummyData).Private().NotSerialized();
    OSTRAC_STATIC_FIELD(s_Current).Private();
}
