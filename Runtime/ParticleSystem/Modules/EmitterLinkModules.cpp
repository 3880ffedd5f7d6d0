// The stored forms of the sub-emitter and texture sheet modules.
#include "Runtime/ParticleSystem/Modules/EmitterLinkModules.h"

#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

template <class TransferFunction>
void SubModule::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[kEmitterCount] = {"subEmitterBirth",      "subEmitterBirth1", "subEmitterCollision",
                                                      "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
    TransferBase(transfer);
    for (int i = 0; i < kEmitterCount; ++i)
        transfer.Transfer(emitters[i], kNames[i]);
}

template <class TransferFunction>
void UVModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(frameOverTime);
    TRANSFER(tilesX);
    TRANSFER(tilesY);
    TRANSFER(animationType);
    TRANSFER(rowIndex);
    TRANSFER(cycles);
    TRANSFER(randomRow);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, 0, 1);
    // The frame count is their product: capped, it stays far from overflow.
    tilesX = std::clamp(tilesX, 1, kMaxTiles);
    tilesY = std::clamp(tilesY, 1, kMaxTiles);
    cycles = std::isfinite(cycles) ? std::trunc(cycles) : 1.0f;
    cycles = std::max(cycles, 1.0f);
    rowIndex = tilesY < 2 ? 0 : std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = ClampFinite(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.baked = frameOverTime.Bake(frameOverTime.scalar);
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SubModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(UVModule);
