// The serialized form of BuildSettings (class version 2): the scene lists,
// sixteen flag bytes, the version texts, the two hash maps and the
// rendering APIs.
#pragma once

#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(scenes);
    TRANSFER(preloadedPlugins);
    TRANSFER_AS(m_KeptFlags[0], "keptFlag0");
    TRANSFER_AS(m_KeptFlags[1], "keptFlag1");
    TRANSFER_AS(m_KeptFlags[2], "keptFlag2");
    TRANSFER_AS(m_KeptFlags[3], "keptFlag3");
    TRANSFER_AS(m_KeptFlags[4], "keptFlag4");
    TRANSFER_AS(m_KeptFlags[5], "keptFlag5");
    TRANSFER_AS(m_KeptFlags[6], "keptFlag6");
    TRANSFER(hasShadows);
    TRANSFER(hasSoftShadows);
    TRANSFER(hasLocalLightShadows);
    TRANSFER_AS(m_KeptFlags[7], "keptFlag7");
    TRANSFER(enableDynamicBatching);
    TRANSFER(isDebugBuild);
    TRANSFER(usesOnMouseEvents);
    TRANSFER_AS(m_KeptFlags[8], "keptFlag8");
    TRANSFER(hasClusterRendering);
    transfer.Align();
    TRANSFER(m_Version);
    TRANSFER(m_AuthToken);
    TRANSFER(runtimeClassHashes);
    TRANSFER(scriptHashes);
    TRANSFER(m_GraphicsAPIs);
}
