// The physics manager's joint breaks: the kit names each broken joint in
// its break callback; after the step the joint's game object hears
// "OnJointBreak" with the joint's force and the joint is destroyed.
#include "Platform/PhysicsKit/PxJoint.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsManager.h"

void PhysicsManager::onConstraintBreak(physx::PxConstraintInfo* constraints, physx::PxU32 count)
{
    for (physx::PxU32 i = 0; i < count; ++i)
    {
        auto* kitJoint = static_cast<physx::PxJoint*>(constraints[i].externalReference);
        auto* joint = kitJoint != nullptr ? static_cast<Joint*>(kitJoint->userData) : nullptr;
        // Accepts the joint only if its ID still leads to this same object. The ID is stored, not
        // the pointer, because the joint may be gone by the time the reports are sent.
        if (joint != nullptr && InstanceIDToObject(joint->GetInstanceID()) == joint)
            m_BrokenJoints.push_back(joint->GetInstanceID());
    }
}

void PhysicsManager::SendJointBreakReports()
{
    const std::vector<int32_t> broken = std::move(m_BrokenJoints);
    // A moved-from vector has no promised content, so it is cleared explicitly; breaks added by
    // handlers then wait for the next call.
    m_BrokenJoints.clear();
    for (int32_t instanceID : broken)
    {
        auto* joint = DynamicObjectCast<Joint>(InstanceIDToObject(instanceID));
        if (joint != nullptr && joint->IsActive() && joint->GetKitJoint() != nullptr)
        {
            Vector3f linear, angular;
            joint->GetConstraintForce(linear, angular);
            // Only the linear force is sent, as a length: (3, 0, 4) gives 5.
            MessageData data = MessageData::ForFloat(Magnitude(linear));
            joint->SendMessageAny(kOnJointBreak, data);
        }
        // Looked up again because the handler may have destroyed the joint. A joint that was
        // inactive got no message but is still destroyed here.
        joint = DynamicObjectCast<Joint>(InstanceIDToObject(instanceID));
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            // Immediate destruction is allowed for this one call, then the earlier setting is put
            // back.
            const bool previous = GetDisableImmediateDestruction();
            SetDisableImmediateDestruction(false);
            DestroyObjectWithChecks(joint, false);
            SetDisableImmediateDestruction(previous);
        }
    }
}
