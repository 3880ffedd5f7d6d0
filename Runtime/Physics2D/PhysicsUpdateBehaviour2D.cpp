// PhysicsUpdateBehaviour2D: membership of the fixed-update behaviour list.
#include "Runtime/Physics2D/PhysicsUpdateBehaviour2D.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

// Links each behaviour into the fixed-update manager's list through its own member node, at order
// -1, and takes it out again through that same node.
IMPLEMENT_OBJECT_TRANSFERS(PhysicsUpdateBehaviour2D)

void PhysicsUpdateBehaviour2D::AddToManager()
{
    // Without a manager the node simply stays unlinked.
    if (FixedBehaviourManager* manager = GetFixedBehaviourManager())
        manager->AddBehaviour(m_FixedUpdateNode, kExecutionOrder);
}

void PhysicsUpdateBehaviour2D::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode); }
