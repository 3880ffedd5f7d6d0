/*
 * Serializes the emitter as its component base's data followed by the mesh reference, so the base
 * part comes first.
 */
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_TRANSFERS(MeshParticleEmitter)
