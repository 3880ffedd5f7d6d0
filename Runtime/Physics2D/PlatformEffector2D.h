// PlatformEffector2D: makes its colliders one-way platforms. A body coming
// from below passes through for as long as that contact lasts, a body
// landing from above collides, and friction and bounce on the platform's
// sides (within a variance of its side direction) can be switched off. It
// keeps no records.
#pragma once

#include "Runtime/Physics2D/Effector2D.h"

class PlatformEffector2D : public Effector2D
{
    DECLARE_OBJECT_CLASS(PlatformEffector2D, Effector2D, 251, false)
public:
    static constexpr float kLargestSideAngleVariance = 89.9999f;

    PlatformEffector2D(MemLabelIdentifier label, ObjectCreationMode mode) : Effector2D(label, mode) {}

    // The older names of its three switches.
    static void InitializeClass();

    void CheckConsistency() override;
    void Reset() override;
    bool RecordsContacts() const override { return false; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool GetUseOneWay() const { return m_UseOneWay; }
    void SetUseOneWay(bool use) { m_UseOneWay = use; }
    bool GetUseSideFriction() const { return m_UseSideFriction; }
    void SetUseSideFriction(bool use) { m_UseSideFriction = use; }
    bool GetUseSideBounce() const { return m_UseSideBounce; }
    void SetUseSideBounce(bool use) { m_UseSideBounce = use; }
    float GetSideAngleVariance() const { return m_SideAngleVariance; }
    // Clamped as the stored value is.
    void SetSideAngleVariance(float degrees);

protected:
    void OnContactBegin(EffectorContact2D& record) override;

private:
    // The platform's up direction: its body's turn, or its game object's
    // for a platform on the ground body.
    b2Vec2 GetUp(const EffectorContact2D& record) const;
    // Whether every point of the contact moves up through the platform.
    static bool PassesFromBelow(const EffectorContact2D& record, const b2Vec2& up);

    bool m_UseOneWay = true;
    bool m_UseSideFriction = false;
    bool m_UseSideBounce = false;
    float m_SideAngleVariance = 0.0f;
};
