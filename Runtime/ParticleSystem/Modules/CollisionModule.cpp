// The collision module's stored form and clamps.
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    TransferBase(transfer);
    TRANSFER(type);
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    TRANSFER(dampen);
    TRANSFER(bounce);
    TRANSFER(energyLossOnCollision);
    TRANSFER(minKillSpeed);
    TRANSFER(particleRadius);
    transfer.Align();
    TRANSFER(collidesWith);
    TRANSFER(quality);
    transfer.Align();
    TRANSFER(voxelSize);
    TRANSFER(collisionMessages);
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void CollisionModule::CheckConsistency()
{
    dampen = ClampFinite(dampen, 0.0f, 1.0f);
    bounce = ClampFinite(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampFinite(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeast(particleRadius, 0.01f);
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(CollisionModule);
