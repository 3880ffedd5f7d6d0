// The fixed joint's stored form and its kit fixed joint.
#include "Runtime/Physics/FixedJoint.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// Stores the joint without axes and creates a kit joint whose frames the base class computes.
template <class TransferFunction> void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferHead(transfer, Head::kBodyOnly);
    TransferTail(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(FixedJoint)

void FixedJoint::Reset()
{
    Super::Reset();
    // Replaces the top-of-bounds anchor the base reset may choose.
    m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
}

void FixedJoint::Create()
{
    // A live kit joint is kept and only gets its settings again.
    if (m_KitJoint == nullptr && CreateKitJointWith<physx::PxFixedJoint>(&physx::PxFixedJointCreate) == nullptr)
        return;
    ApplyCommonSettings(0);
}
