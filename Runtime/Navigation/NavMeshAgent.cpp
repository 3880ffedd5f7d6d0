// The agent's rotation switch and stored form.
#include "Runtime/Navigation/NavMeshAgent.h"

#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

void NavMeshAgent::AddToManager()
{
    if (NavigationManager* manager = GetNavigationManager())
        manager->RegisterAgent(*this, m_RegistryHandle);
}

void NavMeshAgent::RemoveFromManager()
{
    if (NavigationManager* manager = GetNavigationManager())
        manager->UnregisterAgent(m_RegistryHandle);
}

void NavMeshAgent::SetUpdateRotation(bool updateRotation)
{
    if (updateRotation == m_UpdateRotation)
        return;
    m_UpdateRotation = updateRotation;
    if (updateRotation)
        m_LastSteeringAngle = std::numeric_limits<float>::infinity();
}

template <class TransferFunction> void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UpdateRotation, "m_UpdateRotation", kMetaBoolean);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(NavMeshAgent)
