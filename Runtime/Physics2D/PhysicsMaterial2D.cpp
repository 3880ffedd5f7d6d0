// The 2D physics material's stored form and clamps.
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Shared by the setters and the load check so both keep one range: -1 becomes 0 and 250000 becomes
// 100000.
float ClampValue(float value) { return Physics2DLimits::Clamp(value, 0.0f, PhysicsMaterial2D::kLargestValue); }
}  // namespace

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The quoted names are the keys of the stored form, so renaming one loses the value in
    // existing assets.
    transfer.Transfer(m_Friction, "friction", kMetaScriptVisible);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaScriptVisible);
}

IMPLEMENT_OBJECT_TRANSFERS(PhysicsMaterial2D)

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = kDefaultFriction;
    m_Bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded values go straight into the fields and bypass the setters, so the range is enforced
    // again here.
    m_Friction = ClampValue(m_Friction);
    m_Bounciness = ClampValue(m_Bounciness);
}

void PhysicsMaterial2D::SetFriction(float friction)
{
    // The test precedes the clamp, so a refused value leaves the previous friction in place.
    if (!std::isfinite(friction))
    {
        LogError("PhysicsMaterial2D: friction must be a finite number", 0, GetInstanceID());
        return;
    }
    m_Friction = ClampValue(friction);
}

void PhysicsMaterial2D::SetBounciness(float bounciness)
{
    if (!std::isfinite(bounciness))
    {
        LogError("PhysicsMaterial2D: bounciness must be a finite number", 0, GetInstanceID());
        return;
    }
    m_Bounciness = ClampValue(bounciness);
}
