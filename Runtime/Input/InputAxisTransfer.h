// The stored form of InputAxis (class version 3): three texts, the four
// buttons by key name (negative first), gravity, dead zone, sensitivity,
// snap and invert, then type, axis and joystick number. The name hash, the
// value and the raw value are never stored.
#pragma once

#include <type_traits>

#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The meta flag the stored input settings put on the fields scripts see.
constexpr TransferMetaFlags kInputSettingsFieldMeta = kMetaScriptVisible;

template <class TransferFunction>
void InputAxis::TransferKeyName(TransferFunction& transfer, int32_t& code, const char* name)
{
    CoreString keyName;
    if constexpr (!TransferFunction::kIsReading)
        keyName = KeyToString(code);
    transfer.Transfer(keyName, name, kInputSettingsFieldMeta);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // A button the stored data lacks keeps its code.
        if (transfer.DidReadLastField())
            code = StringToKey(keyName.c_str());
    }
    else if constexpr (TransferFunction::kIsReading)
        code = StringToKey(keyName.c_str());
}

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    TRANSFER(m_Name);
    RefreshNameHash();
    TRANSFER(descriptiveName);
    TRANSFER(descriptiveNegativeName);
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    TRANSFER(gravity);
    TRANSFER(dead);
    TRANSFER_WITH_FLAGS(sensitivity, kInputSettingsFieldMeta);
    TRANSFER(snap);
    TRANSFER(invert);
    transfer.Align();
    TRANSFER_WITH_FLAGS(type, kInputSettingsFieldMeta);
    TRANSFER(axis);
    TRANSFER(joyNum);
    if constexpr (TransferFunction::kIsReading)
        ReplaceNonFiniteSettings();
}
