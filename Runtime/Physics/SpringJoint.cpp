// The spring joint's stored form and its kit distance joint.
#include "Runtime/Physics/SpringJoint.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
// Stores a spring joint's distance band and spring values and writes them to a kit distance joint.
// Create both makes that joint and updates it, so a setter stores its field and, through
// Reconfigure, runs Create again on a live joint. Otherwise the value waits in its field.
constexpr physx::PxDistanceJointFlags kBandAndSpring = physx::PxDistanceJointFlag::eMAX_DISTANCE_ENABLED |
                                                       physx::PxDistanceJointFlag::eMIN_DISTANCE_ENABLED |
                                                       physx::PxDistanceJointFlag::eSPRING_ENABLED;
}  // namespace

template <class TransferFunction> void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The fields lie between the head and the tail, so moving a line here changes the stored
    // order.
    TransferHead(transfer, Head::kWithoutAxis);
    transfer.Transfer(m_Spring, "m_Spring", kMetaScriptVisible);
    transfer.Transfer(m_Damper, "m_Damper", kMetaScriptVisible);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kMetaScriptVisible);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kMetaScriptVisible);
    TransferTail(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(SpringJoint)

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.0f;
    m_Spring = kDefaultSpring;
    m_Damper = kDefaultDamper;
}

void SpringJoint::Create()
{
    // A joint already held is kept and only written again. When the kit gives none there is
    // nothing to configure.
    if (m_KitJoint == nullptr && CreateKitJointWith<physx::PxDistanceJoint>(&physx::PxDistanceJointCreate) == nullptr)
        return;
    auto* joint = static_cast<physx::PxDistanceJoint*>(m_KitJoint);
    joint->setStiffness(m_Spring);
    joint->setDamping(m_Damper);
    joint->setMinDistance(m_MinDistance);
    joint->setMaxDistance(m_MaxDistance);
    // The kit ignores the limits and spring values above unless these flags are set. Or-ing them
    // in keeps flags the joint already has.
    joint->setDistanceJointFlags(joint->getDistanceJointFlags() | kBandAndSpring);
    ApplyCommonSettings(0);
}

void SpringJoint::Reconfigure()
{
    if (IsActiveWithKitJoint())
        Create();
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    Reconfigure();
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    Reconfigure();
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    Reconfigure();
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    Reconfigure();
}
