// The constant force's stored form and its push in every fixed step.
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Hands four stored vectors to the Rigidbody on the same game object in each fixed step.
// AddToManager lists the node through which the step reaches FixedUpdate, and RemoveFromManager
// takes it out. The body is looked up anew each time, so one added or removed later is noticed.
constexpr int kPlainForce = 0;
}  // namespace

template <class TransferFunction> void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

IMPLEMENT_OBJECT_TRANSFERS(ConstantForce)

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::FixedUpdate()
{
    auto* body = static_cast<Rigidbody*>(GetGameObject().QueryComponentExactClassID(Rigidbody::kClassID));
    if (body == nullptr)
    {
        // Ends the step before any push, so the message returns in each fixed step while no body
        // is there.
        LogError("ConstantForce requires a Rigidbody component, but non is present.", 0, GetInstanceID());
        return;
    }
    body->AddForce(m_Force, kPlainForce);
    body->AddRelativeForce(m_RelativeForce, kPlainForce);
    body->AddTorque(m_Torque, kPlainForce);
    body->AddRelativeTorque(m_RelativeTorque, kPlainForce);
}

void ConstantForce::AddToManager()
{
    // With no manager the node stays unlisted.
    if (FixedBehaviourManager* manager = GetFixedBehaviourManager())
        manager->AddBehaviour(m_FixedUpdateNode, kExecutionOrder);
}

// Needs only the node, so no manager is fetched here.
void ConstantForce::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode); }
