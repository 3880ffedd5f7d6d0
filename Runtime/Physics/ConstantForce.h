// ConstantForce: pushes the rigid body on its game object every fixed step
// with a world force and torque and a force and torque in the body's own
// frame. Runs through the fixed-update behaviour list while enabled and
// active; owns no kit object.
#pragma once

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

class ConstantForce : public Behaviour
{
    DECLARE_OBJECT_CLASS(ConstantForce, Behaviour, 75, false)
public:
    // Fixed-update list key: ahead of the scripts' default order.
    static constexpr int32_t kExecutionOrder = -1;

    ConstantForce(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    Vector3f m_Force{0.0f, 0.0f, 0.0f};
    Vector3f m_RelativeForce{0.0f, 0.0f, 0.0f};
    Vector3f m_Torque{0.0f, 0.0f, 0.0f};
    Vector3f m_RelativeTorque{0.0f, 0.0f, 0.0f};
    BehaviourListNode m_FixedUpdateNode{this};
};
