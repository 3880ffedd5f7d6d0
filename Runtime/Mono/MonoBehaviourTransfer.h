// The serialized form of MonoBehaviour: the behaviour part, "m_Script",
// "m_Name", then the managed instance's fields when there is an instance.
// A read binds the script before the fields are read into the instance.
#pragma once

#include <type_traits>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kMetaHidden);
    if constexpr (TransferFunction::kIsReading)
        SetScript(script.GetInstanceID());
    else if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        if (transfer.IsWritingBack())
            SetScript(script.GetInstanceID());
    }
    // The remap also runs over the fields when it does not write back, so
    // that the references they hold are visited.
    if (ScriptingObjectPtr instance = GetInstance())
        TransferScriptFields(transfer, instance, GetClass(), m_Cache);
}
