// AreaEffector2D: its stored form (version 1 had the angle in the world and
// under another name) and its push.
#include "Runtime/Physics2D/AreaEffector2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Effector2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/Transfer.h"

// Turns a stored angle and magnitude into one force vector per step and gives it, with drag, to
// the bodies found in the base class's contact records. Loading goes through Transfer, where the
// registered rename lets version 1 data fill m_ForceAngle from m_ForceDirection. CheckConsistency
// then sends the loaded fields back through the public setters, so stored values and values set
// from code obey the same limits. ApplyForces reads those fields without checking them again, so a
// new way to write a field has to keep these limits itself.
void AreaEffector2D::InitializeClass() { RegisterFieldRename("AreaEffector2D", "m_ForceDirection", "m_ForceAngle"); }

template <class TransferFunction>
void AreaEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_UseGlobalAngle);
    // The bool takes one byte, so the stream is padded before the floats that follow; moving this
    // changes the stored layout.
    transfer.Align();
    // Version 1 always pushed along a world angle.
    if (transfer.IsVersionOlderThan(2))
        m_UseGlobalAngle = true;
    TRANSFER(m_ForceAngle);
    TRANSFER(m_ForceMagnitude);
    TRANSFER(m_ForceVariation);
    TRANSFER(m_Drag);
    TRANSFER(m_AngularDrag);
    TRANSFER(m_ForceTarget);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(AreaEffector2D)

void AreaEffector2D::Reset()
{
    Super::Reset();
    m_UseGlobalAngle = false;
    m_ForceAngle = 0.0f;
    m_ForceMagnitude = 10.0f;
    m_ForceVariation = 0.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.0f;
    m_ForceTarget = kTargetBody;
}

void AreaEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    SetForceAngle(m_ForceAngle);
    SetForceMagnitude(m_ForceMagnitude);
    SetForceVariation(m_ForceVariation);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetForceTarget(m_ForceTarget);
}

void AreaEffector2D::SetForceAngle(float degrees)
{
    // Angles are clamped, not wrapped: 400 becomes 359.9999, not 40.
    m_ForceAngle = Physics2DLimits::Clamp(Physics2DLimits::FiniteOrZero(degrees), -kLargestAngle, kLargestAngle);
}

void AreaEffector2D::SetForceMagnitude(float magnitude)
{
    m_ForceMagnitude = Physics2DLimits::ClampMagnitude(Physics2DLimits::FiniteOrZero(magnitude));
}

void AreaEffector2D::SetForceVariation(float variation)
{
    m_ForceVariation = Physics2DLimits::ClampMagnitude(Physics2DLimits::FiniteOrZero(variation));
}

void AreaEffector2D::SetDrag(float drag) { m_Drag = Physics2DLimits::ClampNonNegative(drag); }

void AreaEffector2D::SetAngularDrag(float drag) { m_AngularDrag = Physics2DLimits::ClampNonNegative(drag); }

void AreaEffector2D::SetForceTarget(uint8_t target)
{
    // A value beyond the last enumerator, such as 7, falls back to the body target.
    m_ForceTarget = target > kTargetCollider ? uint8_t(kTargetBody) : target;
}

void AreaEffector2D::ApplyForces(float fixedDeltaTime)
{
    // One random draw serves the whole step, so every record gets the same force.
    const float magnitude = m_ForceMagnitude + m_ForceVariation * m_Random.Next();
    float angle = m_ForceAngle * kDegreesToRadians2D;
    const Transform* transform = GetGameObject().QueryTransform();
    // A local angle turns with the effector: 60 degrees on an effector turned by 30 pushes along
    // 90, straight up. Without a transform the angle is used as a world angle.
    if (!m_UseGlobalAngle && transform != nullptr)
        angle += TurnAboutZ(transform->GetRotation());
    const b2Vec2 force(std::cos(angle) * magnitude, std::sin(angle) * magnitude);
    for (const EffectorContact2D& record : GetRecords())
    {
        b2Body& other = *record.otherBody;
        if (other.GetType() == b2_dynamicBody)
        {
            other.SetAwake(true);
            // A force at the shape's centre also spins a body whose centre of mass lies elsewhere;
            // a force at the body's centre does not.
            if (m_ForceTarget == kTargetCollider)
                other.ApplyForce(force, GetShapeCentre(*record.otherFixture, record.otherChildIndex), true);
            else
                other.ApplyForceToCenter(force, true);
        }
        // Drag stands outside the dynamic test, so it is called for each record's body.
        ApplyDrag(other, m_Drag, m_AngularDrag, fixedDeltaTime);
    }
}
