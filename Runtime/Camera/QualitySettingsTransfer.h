// The stored form of QualitySettings (class version 5) and of one level
// (version 2).
#pragma once

#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Objects/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

// The meta flag the stored quality settings put on the fields scripts see.
constexpr uint32_t kQualityFieldMeta = 0x800;
// "softVegetation" carries one bit more.
constexpr uint32_t kQualitySoftVegetationMeta = 0x801;

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    // The version belongs to one level and is separate from the settings object's 5. A change to
    // the fields below changes the stored form that this number identifies.
    transfer.SetVersion(2);
    TRANSFER_WITH_FLAGS(name, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(pixelLightCount, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadows, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowResolution, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowProjection, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowCascades, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowDistance, kQualityFieldMeta);
    // Both split fields are transferred whatever shadowCascades holds, so the layout of a level
    // does not depend on its values.
    TRANSFER_WITH_FLAGS(shadowCascade2Split, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowCascade4Split, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(blendWeights, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(textureQuality, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(anisotropicTextures, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(antiAliasing, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(softParticles, kQualityFieldMeta);
    // The flags are 0x800 | 0x1 = 0x801, so this field keeps the common bit and adds the lowest
    // one.
    TRANSFER_WITH_FLAGS(softVegetation, kQualitySoftVegetationMeta);
    TRANSFER_WITH_FLAGS(realtimeReflectionProbes, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(billboardsFaceCameraPosition, kQualityFieldMeta);
    // Brings the stream back to a boundary after the fields above, so vSyncCount starts aligned.
    transfer.Align();
    TRANSFER_WITH_FLAGS(vSyncCount, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(lodBias, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(maximumLODLevel, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(particleRaycastBudget, kQualityFieldMeta);
    // Closes the level on a boundary, so whatever is transferred after it starts aligned.
    transfer.Align();
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Set after the base class has transferred its own part and before this class's fields.
    transfer.SetVersion(5);
    TRANSFER_WITH_FLAGS(m_CurrentQuality, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(m_QualitySettings, kQualityFieldMeta);
    // Transferred without kQualityFieldMeta, unlike the two fields above.
    TRANSFER(m_StrippedMaximumLODLevel);
}
