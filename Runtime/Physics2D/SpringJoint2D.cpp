// SpringJoint2D: the library's distance joint with a stiffness and damping
// measured from the frequency, the ratio and the two bodies' masses.
#include "Runtime/Physics2D/SpringJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/Joint2DTransfer.h"
#include "Runtime/Physics2D/JointSettings2D.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Serialize/Transfer.h"

// Turns a rest distance, a frequency and a damping ratio into a library distance joint. Stored
// values are clamped in CheckConsistency, and CreateJoint and BodyMassChanged then use them as
// they stand. The library wants stiffness and damping, which depend on mass, so they are measured
// when the joint is made and again when a mass changes.
template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    TRANSFER(m_Distance);
    TRANSFER(m_DampingRatio);
    TRANSFER(m_Frequency);
}

IMPLEMENT_OBJECT_TRANSFERS(SpringJoint2D)

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = Physics2DLimits::Clamp(m_Distance, DistanceJoint2D::kShortestDistance, Physics2DLimits::kLargest);
    // A ratio of 0 leaves the spring undamped and 1 damps it critically.
    m_DampingRatio = Physics2DLimits::Clamp(m_DampingRatio, 0.0f, 1.0f);
    m_Frequency = Physics2DLimits::ClampNonNegative(m_Frequency);
}

void SpringJoint2D::CreateJoint()
{
    b2DistanceJointDef definition;
    b2Body* own = nullptr;
    b2Body* other = nullptr;
    if (!StartDefinition(definition, own, other))
        return;
    // With a frequency, this is the spring's rest length. For example, 1 Hz, a ratio of 0.5 and
    // two 1 kg dynamic bodies give a reduced mass of 0.5, a stiffness of about 19.7 and a damping
    // of about 3.1.
    definition.length = m_Distance;
    // Without a frequency the library's spring is off; the distance holds.
    if (m_Frequency == 0.0f)
        definition.minLength = definition.maxLength = m_Distance;
    else
        b2LinearStiffness(definition.stiffness, definition.damping, m_Frequency, m_DampingRatio, own, other);
    FinishAnchoredJoint(definition, {m_Distance, m_Frequency, m_DampingRatio});
}

void SpringJoint2D::BodyMassChanged()
{
    // A frequency of 0 made a rigid joint, which has no spring to measure.
    if (auto* joint = static_cast<b2DistanceJoint*>(GetJoint()); joint != nullptr && m_Frequency != 0.0f)
        MeasureSpring2D(*joint, m_Frequency, m_DampingRatio);
}
