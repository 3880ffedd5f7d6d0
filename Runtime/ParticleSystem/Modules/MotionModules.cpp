// The stored forms of the motion modules.
#include "Runtime/ParticleSystem/Modules/MotionModules.h"

#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"

template <class TransferFunction>
void VelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
    TRANSFER(inWorldSpace);
    transfer.Align();
}

template <class TransferFunction>
void ForceModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
    TRANSFER(inWorldSpace);
    TRANSFER(randomizePerFrame);
    transfer.Align();
}

template <class TransferFunction>
void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(multiplier);
}

template <class TransferFunction>
void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
    TRANSFER(magnitude);
    TRANSFER(separateAxis);
    TRANSFER(inWorldSpace);
    transfer.Align();
    TRANSFER(dampen);
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampFinite(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        ClampCurveScalarNonNegative(*curve);
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(VelocityModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ForceModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ExternalForcesModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ClampVelocityModule);
