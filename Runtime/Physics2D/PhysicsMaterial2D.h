// PhysicsMaterial2D: the asset (class 62) of friction and bounciness that 2D
// colliders give their fixtures when they build them; editing a material
// leaves existing fixtures as they are.
#pragma once

#include "Runtime/Objects/NamedObject.h"

class PhysicsMaterial2D : public NamedObject
{
    DECLARE_OBJECT_CLASS(PhysicsMaterial2D, NamedObject, 62, false)
public:
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kLargestValue = 100000.0f;

    PhysicsMaterial2D(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetFriction() const { return m_Friction; }
    float GetBounciness() const { return m_Bounciness; }
    // Clamped to [0, 100000]; a value that is not finite is refused (logged).
    void SetFriction(float friction);
    void SetBounciness(float bounciness);

private:
    float m_Friction = kDefaultFriction;
    float m_Bounciness = 0.0f;
};
