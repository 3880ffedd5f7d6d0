// Behaviour membership in the update machinery.
#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

// Keeps a behaviour's place in the update machinery in step with its enabled and active state.
// AwakeFromLoad and SetEnabled both lead to RefreshManagerMembership, which makes a virtual call
// only when m_IsAdded differs from the wanted state. Deactivate leaves without asking for that
// state.
void Behaviour::InitializeClass() { CreateBehaviourManagers(); }

void Behaviour::CleanupClass() { DestroyBehaviourManagers(); }

void Behaviour::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    RefreshManagerMembership(IsActive());
}

void Behaviour::Deactivate(int) { LeaveManager(); }

void Behaviour::LeaveManager()
{
    if (m_IsAdded == 0)
        return;
    // Cleared first, so a nested call from RemoveFromManager returns at the test above.
    m_IsAdded = 0;
    RemoveFromManager();
}

void Behaviour::SetEnabled(bool enabled)
{
    const uint8_t value = enabled ? 1 : 0;
    if (value == m_Enabled)
        return;
    m_Enabled = value;
    RefreshManagerMembership(IsActive());
}

// The added flag always changes before the virtual call.
void Behaviour::RefreshManagerMembership(bool active)
{
    const bool shouldBeMember = active && m_Enabled != 0;
    if (shouldBeMember && m_IsAdded == 0)
    {
        m_IsAdded = 1;
        AddToManager();
    }
    else if (!shouldBeMember && m_IsAdded != 0)
    {
        m_IsAdded = 0;
        RemoveFromManager();
    }
}

IMPLEMENT_OBJECT_TRANSFERS(Behaviour)
