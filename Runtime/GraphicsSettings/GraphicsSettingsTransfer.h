// The stored form of GraphicsSettings (class version 3): the two render
// path settings, mode before shader, then the two reference lists.
#pragma once

#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void BuiltinShaderSettings::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Mode);
    TRANSFER(m_Shader);
}

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TRANSFER(m_Deferred);
    TRANSFER(m_LegacyDeferred);
    TRANSFER(m_AlwaysIncludedShaders);
    TRANSFER(m_PreloadedShaders);
}
