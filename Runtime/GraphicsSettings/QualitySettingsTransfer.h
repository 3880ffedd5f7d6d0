// The stored form of QualitySettings (class version 5) and of one level
// (version 2), and the converting reads of older layouts: before version 5
// the current level came from per-platform defaults, before version 4 the
// six levels were six named fields, and a level before version 2 stored a
// vertical-sync flag.
#pragma once

#include <type_traits>

#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

// The meta flag the stored quality settings put on the fields scripts see.
constexpr TransferMetaFlags kQualityFieldMeta = kMetaScriptVisible;
// "softVegetation" carries one bit more.
constexpr TransferMetaFlags kQualitySoftVegetationMeta = kMetaScriptVisible | kMetaHidden;

// The order of the calls is the stored layout, so moving a line changes the format. Note that
// vSyncCount is stored after the bools, unlike its place in the struct. The version 1 conversion
// sits behind if constexpr, so the other transfer types never need the version queries it uses.
template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER_WITH_FLAGS(name, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(pixelLightCount, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadows, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowResolution, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowProjection, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowCascades, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowDistance, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowCascade2Split, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(shadowCascade4Split, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(blendWeights, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(textureQuality, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(anisotropicTextures, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(antiAliasing, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(softParticles, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(softVegetation, kQualitySoftVegetationMeta);
    TRANSFER_WITH_FLAGS(realtimeReflectionProbes, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(billboardsFaceCameraPosition, kQualityFieldMeta);
    // Closes the run of four bools before the 32-bit fields resume. It belongs to the layout, so
    // reading and writing must both align here.
    transfer.Align();
    TRANSFER_WITH_FLAGS(vSyncCount, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(lodBias, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(maximumLODLevel, kQualityFieldMeta);
    TRANSFER_WITH_FLAGS(particleRaycastBudget, kQualityFieldMeta);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            bool syncToVBL = false;
            transfer.Transfer(syncToVBL, "syncToVBL");
            // If the old flag is absent, vSyncCount keeps what it held. Coming from
            // ReadSixNamedLevels that can be the default level's count, such as 1 for "Good".
            if (transfer.DidReadLastField())
                vSyncCount = syncToVBL ? 1 : 0;
        }
    }
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    // For data of version 4 or older this value is only provisional, as ReadPlatformDefaults
    // replaces it at the end.
    TRANSFER_WITH_FLAGS(m_CurrentQuality, kQualityFieldMeta);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // The two layouts exclude each other: up to version 3 the levels are separate named
        // fields, from version 4 on they are one list.
        if (transfer.IsStoredVersionAtMost(3))
            ReadSixNamedLevels(transfer);
        else
            TRANSFER_WITH_FLAGS(m_QualitySettings, kQualityFieldMeta);
    }
    else
        TRANSFER_WITH_FLAGS(m_QualitySettings, kQualityFieldMeta);
    TRANSFER(m_StrippedMaximumLODLevel);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Must follow the level reads, because the conversion looks at the size of the finished
        // list before it restores names.
        if (transfer.IsStoredVersionAtMost(4))
            ReadPlatformDefaults(transfer);
    }
}

template <class TransferFunction>
void QualitySettings::ReadSixNamedLevels(TransferFunction& transfer)
{
    LevelList levels;
    for (int32_t index = 0; index < kDefaultLevelCount; ++index)
    {
        // The default level supplies both the field name to look up, such as "Simple", and the
        // starting values that the read then overwrites.
        levels.push_back(MakeDefaultLevel(static_cast<DefaultLevel>(index)));
        transfer.Transfer(levels.back(), levels.back().name.c_str());
    }
    // Shadow projection came after version 2; older levels used the first kind.
    if (transfer.IsStoredVersionAtMost(2))
    {
        // Replaces the 1 that MakeDefaultLevel left in place, which is why it runs once the levels
        // have been read.
        for (QualitySetting& level : levels)
            level.shadowProjection = 0;
    }
    // Replaces the list as a whole; the levels the constructor put there go away with the local.
    m_QualitySettings.swap(levels);
}

template <class TransferFunction>
void QualitySettings::ReadPlatformDefaults(TransferFunction& transfer)
{
    int32_t standalone = kGood;
    int32_t webPlayer = kGood;
    int32_t mobile = kSimple;
    int32_t editor = kGood;
    transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
    transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
    transfer.Transfer(mobile, "m_DefaultMobileQuality");
    transfer.Transfer(editor, "m_EditorQuality");
    // Of the four indices read, only the mobile one becomes current. It is not range checked here;
    // CheckConsistency clamps it.
    m_CurrentQuality = mobile;
    // Names are restored by position, which only makes sense for exactly six levels: the third
    // entry becomes "Simple" whatever it was called, and its other fields stay. A list of another
    // size keeps its names.
    if (m_QualitySettings.size() == kDefaultLevelCount)
    {
        for (int32_t index = 0; index < kDefaultLevelCount; ++index)
            m_QualitySettings[index].name = MakeDefaultLevel(static_cast<DefaultLevel>(index)).name;
    }
}
