// ConstantForce2D: pushes the rigid body on its game object every fixed step
// with a world force, a force in the body's own frame and a torque in
// degrees. Only a dynamic body is pushed.
#pragma once

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Physics2D/PhysicsUpdateBehaviour2D.h"

class ConstantForce2D : public PhysicsUpdateBehaviour2D
{
    DECLARE_OBJECT_CLASS(ConstantForce2D, PhysicsUpdateBehaviour2D, 247, false)
public:
    ConstantForce2D(MemLabelIdentifier label, ObjectCreationMode mode) : PhysicsUpdateBehaviour2D(label, mode) {}

    // A value that is not finite becomes zero.
    void CheckConsistency() override;
    void Reset() override;
    void FixedUpdate() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The setters take a value that is not finite as zero.
    const Vector2f& GetForce() const { return m_Force; }
    void SetForce(const Vector2f& force);
    const Vector2f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector2f& force);
    float GetTorque() const { return m_Torque; }
    void SetTorque(float degrees);

private:
    Vector2f m_Force{0.0f, 0.0f};
    Vector2f m_RelativeForce{0.0f, 0.0f};
    float m_Torque = 0.0f;
};
