// ConstantForce2D: its stored form and its push in every fixed step.
#include "Runtime/Physics2D/ConstantForce2D.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

using Physics2DLimits::FiniteOrZero;

// The base class's fields come first, then these three; their order is part of the stored form.
template <class TransferFunction>
void ConstantForce2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Force);
    TRANSFER(m_RelativeForce);
    TRANSFER(m_Torque);
}

IMPLEMENT_OBJECT_TRANSFERS(ConstantForce2D)

void ConstantForce2D::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = Vector2f(0.0f, 0.0f);
    m_Torque = 0.0f;
}

// Loaded values do not pass through the setters, so the same filter is applied here to keep
// non-finite numbers out of the body.
void ConstantForce2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Force = FiniteOrZero(m_Force);
    m_RelativeForce = FiniteOrZero(m_RelativeForce);
    m_Torque = FiniteOrZero(m_Torque);
}

void ConstantForce2D::SetForce(const Vector2f& force) { m_Force = FiniteOrZero(force); }

void ConstantForce2D::SetRelativeForce(const Vector2f& force) { m_RelativeForce = FiniteOrZero(force); }

// The torque is kept in degrees and converted only when applied.
void ConstantForce2D::SetTorque(float degrees) { m_Torque = FiniteOrZero(degrees); }

// The body is looked up in every step, so one added or removed later is noticed; without one
// nothing happens. The exact class match is what makes the static_cast valid.
void ConstantForce2D::FixedUpdate()
{
    auto* body = static_cast<Rigidbody2D*>(GetGameObject().QueryComponentExactClassID(Rigidbody2D::kClassID));
    if (body == nullptr)
        return;
    body->AddForce(m_Force, Rigidbody2D::kForce);
    body->AddRelativeForce(m_RelativeForce, Rigidbody2D::kForce);
    // AddTorque gets radians: a stored 180 is passed as about 3.14.
    body->AddTorque(m_Torque * kDegreesToRadians2D, Rigidbody2D::kForce);
}
