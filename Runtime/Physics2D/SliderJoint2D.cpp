// SliderJoint2D: the library's prismatic joint; version 1 measured its
// angle from the other axis.
#include "Runtime/Physics2D/SliderJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Joint2DTransfer.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Degrees. A version 1 angle of 0 loads as 90, which CreateJoint turns into the axis (0, 1), the
// body's local y.
constexpr float kVersion1AngleOffset = 90.0f;
}  // namespace

template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Angle);
    // The shift must follow the read of the angle, and it applies to older data only; adding it to
    // version 2 data would turn the axis by 90 degrees on every load.
    if (transfer.IsVersionOlderThan(2))
        m_Angle += kVersion1AngleOffset;
    TRANSFER(m_UseMotor);
    transfer.Align();
    TRANSFER(m_Motor);
    TRANSFER(m_UseLimits);
    transfer.Align();
    TRANSFER(m_TranslationLimits);
}

IMPLEMENT_OBJECT_TRANSFERS(SliderJoint2D)

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Angle = Physics2DLimits::ClampMagnitude(m_Angle);
    m_Motor.Clamp();
    m_TranslationLimits.Clamp();
}

void SliderJoint2D::CreateJoint()
{
    b2PrismaticJointDef definition;
    b2Body* own = nullptr;
    b2Body* other = nullptr;
    // Without a started definition no joint is made, and the bodies dereferenced below are set
    // only on success.
    if (!StartDefinition(definition, own, other))
        return;
    const float angle = m_Angle * kDegreesToRadians2D;
    // A unit vector in the local space of body A, so the slide axis turns with that body.
    definition.localAxisA = b2Vec2(std::cos(angle), std::sin(angle));
    definition.referenceAngle = m_ReferenceAngle.Resolve(*own, *other);
    definition.enableLimit = m_UseLimits;
    // Limits stored in reverse, such as 5 and -2, reach the library as -2 and 5, since it expects
    // lower not above upper; the stored values keep their order.
    definition.lowerTranslation =
        std::min(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    definition.upperTranslation =
        std::max(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    definition.enableMotor = m_UseMotor;
    definition.maxMotorForce = m_Motor.m_MaximumMotorForce;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians2D;
    FinishAnchoredJoint(definition,
                        {angle, definition.referenceAngle, m_TranslationLimits.m_LowerTranslation,
                         m_TranslationLimits.m_UpperTranslation, definition.maxMotorForce, definition.motorSpeed});
}

void SliderJoint2D::DestroyJoint(bool forgetState)
{
    // Has to run before the base call, while GetJoint() still gives the joint; CreateJoint
    // resolves the angle from this same member next time.
    m_ReferenceAngle.Settle<b2PrismaticJoint>(GetJoint(), forgetState);
    Super::DestroyJoint(forgetState);
}
