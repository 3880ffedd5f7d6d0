// The stored form of InputManager (class version 2): the axes only.
// Settings stored before the submit and cancel axes existed gain them.
#pragma once

#include <type_traits>

#include "Runtime/Input/InputAxisTransfer.h"
#include "Runtime/Input/InputManager.h"

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Axes, "m_Axes", kInputSettingsFieldMeta);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
            AddSubmitAndCancelAxes(m_Axes);
    }
}
