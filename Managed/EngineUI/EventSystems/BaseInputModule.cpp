// The input modules' shared operations and the base's registration.
#include "Managed/EngineUI/EventSystems/BaseInputModule.h"

#include <cmath>

#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
void BaseInputModule::OnEnable()
{
    UIBehaviour::OnEnable();
    m_EventSystem = GetComponent<EventSystem>();
    if (!MoxelEngine::Object::EqualsNull(m_EventSystem.Get()))
        m_EventSystem->UpdateModules();
}

void BaseInputModule::OnDisable()
{
    if (!MoxelEngine::Object::EqualsNull(m_EventSystem.Get()))
        m_EventSystem->UpdateModules();
    UIBehaviour::OnDisable();
}

bool BaseInputModule::ShouldActivateModule() { return enabled() && gameObject()->activeInHierarchy(); }

bool BaseInputModule::IsPointerOverGameObject(int32_t) { return false; }

BaseEventData* BaseInputModule::GetBaseEventData()
{
    if (!m_BaseEventData)
        m_BaseEventData = ostrac::New<BaseEventData>(m_EventSystem.Get());
    m_BaseEventData->Reset();
    return m_BaseEventData.Get();
}

AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
{
    if (!m_AxisEventData)
        m_AxisEventData = ostrac::New<AxisEventData>(m_EventSystem.Get());
    m_AxisEventData->Reset();
    m_AxisEventData->moveVector = Vector2(x, y);
    m_AxisEventData->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return m_AxisEventData.Get();
}

RaycastResult BaseInputModule::FindFirstRaycast(const EventSystem::RaycastResultList& candidates)
{
    auto& list = const_cast<EventSystem::RaycastResultList&>(candidates);
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        if (!MoxelEngine::Object::EqualsNull(list[i].gameObject()))
            return list[i];
    }
    return RaycastResult{};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
{
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone)
        return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* g1, GameObject* g2)
{
    if (MoxelEngine::Object::EqualsNull(g1) || MoxelEngine::Object::EqualsNull(g2))
        return nullptr;
    for (ostrac::Ref<Transform> t1 = g1->transform(); t1; t1 = t1->parent())
    {
        for (ostrac::Ref<Transform> t2 = g2->transform(); t2; t2 = t2->parent())
        {
            if (t1.Get() == t2.Get())
                return t1->gameObject().Get();
        }
    }
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget)
{
    PointerEventData& data = *currentPointerData;
    const bool noTarget = MoxelEngine::Object::EqualsNull(newEnterTarget);
    if (noTarget || MoxelEngine::Object::EqualsNull(data.pointerEnter.Get()))
    {
        for (int32_t i = 0; i < data.hovered->Count(); ++i)
            ExecuteEvents::Execute<IPointerExitHandler>((*data.hovered)[i].Get(), &data,
                                                        ExecuteEvents::pointerExitHandler());
        data.hovered->Clear();
        if (noTarget)
        {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnterTarget)
        return;
    ostrac::Ref<GameObject> commonRoot(FindCommonRoot(data.pointerEnter.Get(), newEnterTarget));
    if (!MoxelEngine::Object::EqualsNull(data.pointerEnter.Get()))
    {
        Transform* stop = commonRoot ? commonRoot->transform().Get() : nullptr;
        for (ostrac::Ref<Transform> t = data.pointerEnter->transform(); t && t.Get() != stop; t = t->parent())
        {
            ostrac::Ref<GameObject> left = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(left.Get(), &data, ExecuteEvents::pointerExitHandler());
            for (int32_t i = 0; i < data.hovered->Count(); ++i)
            {
                if ((*data.hovered)[i].Get() == left.Get())
                {
                    data.hovered->RemoveAt(i);
                    break;
                }
            }
        }
    }
    // Enter handlers still see the previous target in pointerEnter.
    for (ostrac::Ref<Transform> t = newEnterTarget->transform(); t && t->gameObject().Get() != commonRoot.Get();
         t = t->parent())
    {
        ostrac::Ref<GameObject> reached = t->gameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(reached.Get(), &data, ExecuteEvents::pointerEnterHandler());
        data.hovered->Add(reached);
    }
    data.pointerEnter = ostrac::Ref<GameObject>(newEnterTarget);
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::BaseInputModule,
                MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Abstract();
    OSTRAC_FIELDS(m_RaycastResultCache, m_AxisEventData, m_EventSystem, m_BaseEventData).Private().NotSerialized();
}
