// The setting records the 2D joint kinds store (motor, angle and
// translation limits, wheel suspension) with their stored forms and ranges,
// and the reference angle hinges and sliders keep across re-creation.
#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>

#include <algorithm>

#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Serialize/Transfer.h"

struct JointMotor2D
{
    DECLARE_SERIALIZE(JointMotor2D)
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;

    void Clamp()
    {
        m_MotorSpeed = Physics2DLimits::ClampMagnitude(m_MotorSpeed);
        m_MaximumMotorForce = Physics2DLimits::ClampNonNegative(m_MaximumMotorForce);
    }
};

template <class TransferFunction>
void JointMotor2D::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_MotorSpeed);
    TRANSFER(m_MaximumMotorForce);
}

struct JointAngleLimits2D
{
    DECLARE_SERIALIZE(JointAngleLimits2D)
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;

    void Clamp()
    {
        m_LowerAngle = Physics2DLimits::ClampMagnitude(m_LowerAngle);
        m_UpperAngle = Physics2DLimits::ClampMagnitude(m_UpperAngle);
    }
};

template <class TransferFunction>
void JointAngleLimits2D::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_LowerAngle);
    TRANSFER(m_UpperAngle);
}

struct JointTranslationLimits2D
{
    DECLARE_SERIALIZE(JointTranslationLimits2D)
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;

    // The upper limit never stays below the lower one.
    void Clamp()
    {
        m_LowerTranslation = Physics2DLimits::ClampMagnitude(m_LowerTranslation);
        m_UpperTranslation = std::max(m_LowerTranslation, Physics2DLimits::ClampMagnitude(m_UpperTranslation));
    }
};

template <class TransferFunction>
void JointTranslationLimits2D::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_LowerTranslation);
    TRANSFER(m_UpperTranslation);
}

struct JointSuspension2D
{
    DECLARE_SERIALIZE(JointSuspension2D)
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    float m_Angle = 90.0f;

    void Clamp()
    {
        m_DampingRatio = Physics2DLimits::Clamp(m_DampingRatio, 0.0f, 1.0f);
        m_Frequency = Physics2DLimits::ClampNonNegative(m_Frequency);
        m_Angle = Physics2DLimits::ClampMagnitude(m_Angle);
    }
};

template <class TransferFunction>
void JointSuspension2D::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_DampingRatio);
    TRANSFER(m_Frequency);
    // Version 1 had no axis; the default one stays.
    if (!transfer.IsVersionOlderThan(2))
        TRANSFER(m_Angle);
}

// The spring of a library joint (distance or wheel) set from a frequency
// and damping ratio for its two bodies' present masses: the library keeps
// the stiffness, so a mass change asks for this again.
template <class LibraryJoint>
void MeasureSpring2D(LibraryJoint& joint, float frequency, float dampingRatio)
{
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, joint.GetBodyA(), joint.GetBodyB());
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
}

// The relative angle of a hinge or slider: measured from the bodies when the
// joint is first made, kept when it is made again after its bodies moved.
class SavedReferenceAngle2D
{
public:
    // The kept angle, else body B's angle less body A's.
    float Resolve(const b2Body& bodyA, const b2Body& bodyB) const
    {
        return m_Valid ? m_Angle : bodyB.GetAngle() - bodyA.GetAngle();
    }
    void Keep(float angle)
    {
        m_Angle = angle;
        m_Valid = true;
    }
    void Forget() { m_Valid = false; }
    // Before the joint (of the library kind) goes: its angle is kept, or
    // forgotten when forgetState.
    template <class LibraryJoint>
    void Settle(const b2Joint* joint, bool forgetState)
    {
        if (forgetState)
            Forget();
        else if (joint != nullptr)
            Keep(static_cast<const LibraryJoint*>(joint)->GetReferenceAngle());
    }

private:
    float m_Angle = 0.0f;
    bool m_Valid = false;
};
