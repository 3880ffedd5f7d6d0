// DistanceJoint2D: the library's distance joint, its length fixed, or free
// below the maximum for a rope.
#include "Runtime/Physics2D/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Joint2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    TRANSFER(m_Distance);
    TRANSFER(m_MaxDistanceOnly);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(DistanceJoint2D)

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = Physics2DLimits::Clamp(m_Distance, kShortestDistance, Physics2DLimits::kLargest);
}

void DistanceJoint2D::CreateJoint()
{
    b2DistanceJointDef definition;
    b2Body* own = nullptr;
    b2Body* other = nullptr;
    if (!StartDefinition(definition, own, other))
        return;
    definition.length = m_Distance;
    definition.maxLength = m_Distance;
    // A rope lets the bodies come closer (the library raises 0 to its slop).
    definition.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    FinishAnchoredJoint(definition, {m_Distance});
}
