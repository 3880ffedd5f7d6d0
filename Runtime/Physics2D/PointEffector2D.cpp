// PointEffector2D: its stored form and its pull or push.
#include "Runtime/Physics2D/PointEffector2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Effector2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Pushes or pulls every recorded touching body along the line between a source point and a target
// point. Loaded values and script values go through the same setters, which replace bad input and
// clamp the rest, so ApplyForces can use the fields without checking them. Each fixed step draws
// one random number, then walks the contact records of the base class: SourceOf gives the source,
// the distance gives the falloff, and force and drag go to the other body. The random generator is
// the only state here that changes from step to step.
constexpr float kDefaultMagnitude = -10.0f;
constexpr float kDefaultDistanceScale = 1.0f;
// Below this a body sits at the source and gets no direction.
constexpr float kSmallestDistance = 1.1920929e-7f;
}  // namespace

using Physics2DLimits::FiniteOr;

template <class TransferFunction>
void PointEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_ForceMagnitude);
    TRANSFER(m_ForceVariation);
    TRANSFER(m_DistanceScale);
    TRANSFER(m_Drag);
    TRANSFER(m_AngularDrag);
    TRANSFER(m_ForceSource);
    TRANSFER(m_ForceTarget);
    TRANSFER(m_ForceMode);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(PointEffector2D)

void PointEffector2D::Reset()
{
    Super::Reset();
    m_ForceMagnitude = kDefaultMagnitude;
    m_ForceVariation = 0.0f;
    m_DistanceScale = kDefaultDistanceScale;
    m_Drag = 0.0f;
    m_AngularDrag = 0.0f;
    m_ForceSource = kAtBody;
    m_ForceTarget = kAtBody;
    m_ForceMode = kConstant;
}

void PointEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    SetForceMagnitude(m_ForceMagnitude);
    SetForceVariation(m_ForceVariation);
    SetDistanceScale(m_DistanceScale);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetForceSource(m_ForceSource);
    SetForceTarget(m_ForceTarget);
    SetForceMode(m_ForceMode);
}

void PointEffector2D::SetForceMagnitude(float magnitude)
{
    // The replacement comes before the clamp because NaN fails every comparison and could slip
    // through a range check.
    m_ForceMagnitude = Physics2DLimits::ClampMagnitude(FiniteOr(magnitude, kDefaultMagnitude));
}

void PointEffector2D::SetForceVariation(float variation)
{
    m_ForceVariation = Physics2DLimits::ClampMagnitude(FiniteOr(variation, 0.0f));
}

void PointEffector2D::SetDistanceScale(float scale)
{
    // The lower bound keeps the scale above zero, so distance always has some effect in the two
    // falloff modes.
    m_DistanceScale = Physics2DLimits::Clamp(FiniteOr(scale, kDefaultDistanceScale), kSmallestDistanceScale,
                                             Physics2DLimits::kLargest);
}

void PointEffector2D::SetDrag(float drag) { m_Drag = Physics2DLimits::ClampNonNegative(FiniteOr(drag, 0.0f)); }

void PointEffector2D::SetAngularDrag(float drag)
{
    m_AngularDrag = Physics2DLimits::ClampNonNegative(FiniteOr(drag, 0.0f));
}

void PointEffector2D::SetForceSource(uint8_t source)
{
    // An unknown anchor falls back to the body, unlike the force mode, which is clamped to its
    // last value: 7 becomes 0 here but 2 there.
    m_ForceSource = source > kAtCollider ? uint8_t(kAtBody) : source;
}

void PointEffector2D::SetForceTarget(uint8_t target)
{
    m_ForceTarget = target > kAtCollider ? uint8_t(kAtBody) : target;
}

void PointEffector2D::SetForceMode(uint8_t mode) { m_ForceMode = std::min<uint8_t>(mode, kInverseSquared); }

// The collider anchor follows the shape of this one record, so an effector with several shapes can
// have several sources. Otherwise a moving body gives its own position, and a static one leaves it
// to the game object's transform.
b2Vec2 PointEffector2D::SourceOf(const EffectorContact2D& record) const
{
    if (m_ForceSource == kAtCollider)
        return GetShapeCentre(*record.ownFixture, record.ownChildIndex);
    if (record.ownBody->GetType() != b2_staticBody)
        return record.ownBody->GetPosition();
    const Vector3f position = GetGameObject().QueryTransform()->GetPosition();
    return b2Vec2(position.x, position.y);
}

void PointEffector2D::ApplyForces(float fixedDeltaTime)
{
    // One draw serves the whole step, so all bodies feel the same varied magnitude.
    const float draw = m_Random.Next();
    const float magnitude = m_ForceMagnitude + m_ForceVariation * draw;
    for (const EffectorContact2D& record : GetRecords())
    {
        b2Body& other = *record.otherBody;
        const b2Vec2 source = SourceOf(record);
        const b2Vec2 target = m_ForceTarget == kAtCollider
                                  ? GetShapeCentre(*record.otherFixture, record.otherChildIndex)
                                  : other.GetWorldCenter();
        b2Vec2 direction = target - source;
        float distance = direction.Length();
        // Too close to normalise: the direction keeps its tiny length, so the force all but
        // vanishes instead of dividing by zero.
        if (distance < kSmallestDistance)
            distance = 0.0f;
        else
            direction *= 1.0f / distance;
        // The floor of 1 stops the force from growing beyond the magnitude near the source. With
        // magnitude -10, scale 1 and distance 4, the linear mode gives -2.5 and the squared mode
        // -0.625; at distance 0.5 both give -10.
        const float scaled = std::max(1.0f, distance * m_DistanceScale);
        const float falloff = m_ForceMode == kInverseLinear    ? scaled
                              : m_ForceMode == kInverseSquared ? scaled * scaled
                                                               : 1.0f;
        const b2Vec2 force = (magnitude / falloff) * direction;
        if (other.GetType() == b2_dynamicBody)
        {
            // ApplyForce wakes only a sleeping body; this call also restarts the sleep timer of
            // one that is awake.
            other.SetAwake(true);
            // A collider target away from the centre of mass makes the force turn the body as
            // well.
            other.ApplyForce(force, target, true);
        }
        // Drag is handed on for every record, whatever the type of the other body.
        ApplyDrag(other, m_Drag, m_AngularDrag, fixedDeltaTime);
    }
}
