// SurfaceEffector2D: its stored form, its contact switches and its drive.
#include "Runtime/Physics2D/SurfaceEffector2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Effector2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Drives touching bodies along a surface by editing their velocities directly. Loaded settings go
// through the same setters that callers use, so both obey the same ranges. Friction and bounce are
// switched on a contact as it begins, while the drive visits the base class's contact records each
// time ApplyForces runs. These defaults serve both Reset and the setters' fallback for values that
// are not finite, and they match the initialisers in the class.
constexpr float kDefaultSpeed = 1.0f;
constexpr float kDefaultForceScale = 0.1f;
}  // namespace

using Physics2DLimits::FiniteOr;

template <class TransferFunction>
void SurfaceEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Speed);
    TRANSFER(m_SpeedVariation);
    TRANSFER(m_ForceScale);
    TRANSFER(m_UseContactForce);
    TRANSFER(m_UseFriction);
    TRANSFER(m_UseBounce);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(SurfaceEffector2D)

void SurfaceEffector2D::Reset()
{
    Super::Reset();
    m_Speed = kDefaultSpeed;
    m_SpeedVariation = 0.0f;
    m_ForceScale = kDefaultForceScale;
    m_UseContactForce = false;
    m_UseFriction = true;
    m_UseBounce = true;
}

void SurfaceEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    SetSpeed(m_Speed);
    SetSpeedVariation(m_SpeedVariation);
    SetForceScale(m_ForceScale);
}

void SurfaceEffector2D::SetSpeed(float speed)
{
    // The finite check comes before the clamp: a NaN fails every comparison, and an infinity
    // becomes the default speed rather than the largest one.
    m_Speed = Physics2DLimits::ClampMagnitude(FiniteOr(speed, kDefaultSpeed));
}

void SurfaceEffector2D::SetSpeedVariation(float variation)
{
    m_SpeedVariation = Physics2DLimits::ClampMagnitude(FiniteOr(variation, 0.0f));
}

void SurfaceEffector2D::SetForceScale(float scale)
{
    m_ForceScale = Physics2DLimits::Clamp(FiniteOr(scale, kDefaultForceScale), 0.0f, 1.0f);
}

void SurfaceEffector2D::OnContactBegin(EffectorContact2D& record)
{
    // The library keeps a contact's friction and restitution once they are set, so one write here
    // lasts. The flags are read only as a contact begins.
    if (!m_UseFriction)
        record.contact->SetFriction(0.0f);
    if (!m_UseBounce)
        record.contact->SetRestitution(0.0f);
}

// The step length is unused: the force scale is a share of the gap per call. With a speed of 1, no
// variation and a scale of 0.1, a body at rest gets 0.1 from the first contact and 0.19 after the
// second.
void SurfaceEffector2D::ApplyForces(float)
{
    for (const EffectorContact2D& record : GetRecords())
    {
        b2WorldManifold manifold;
        GetOwnWorldManifold(record, manifold);
        const float speed = m_Speed + m_SpeedVariation * m_Random.Next();
        b2Body& other = *record.otherBody;
        if (other.GetType() != b2_dynamicBody)
            continue;
        other.SetAwake(true);
        // Along the surface's tangent, a share of the gap between the
        // body's speed there and the target: the gap closes whichever way
        // the surface faces.
        const b2Vec2 tangent(manifold.normal.y, -manifold.normal.x);
        // A normal of (0, 1) gives the tangent (1, 0), so a positive speed then drives towards
        // positive x.
        const float gap = speed - b2Dot(other.GetLinearVelocity(), tangent);
        const b2Vec2 impulse = (m_ForceScale * other.GetMass() * gap) * tangent;
        // The mass cancels out here, but the impulse that carries it is needed for the spin below.
        other.SetLinearVelocity(other.GetLinearVelocity() + (1.0f / other.GetMass()) * impulse);
        if (m_UseContactForce && record.contact->GetManifold()->pointCount > 0)
        {
            // The library reports inertia about the body's origin; subtracting mass times the
            // squared centre offset moves it to the centre of mass. It is 0 for a body with fixed
            // rotation, which must not be divided by.
            const float inertia =
                other.GetInertia() - other.GetMass() * b2Dot(other.GetLocalCenter(), other.GetLocalCenter());
            if (inertia > 0.0f)
                other.SetAngularVelocity(other.GetAngularVelocity() +
                                         b2Cross(manifold.points[0] - other.GetWorldCenter(), impulse) / inertia);
        }
    }
}
