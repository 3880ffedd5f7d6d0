// The serialized form of MonoScript (version 4): the name only of the text
// asset part, then the execution order, the properties hash, the three
// names and the editor flag. Version 1 kept an assembly identifier instead.
#pragma once

#include <type_traits>

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"

constexpr int16_t kMonoScriptVersion = 4;

// The assembly name and namespace a version-1 assembly identifier stands for.
void ConvertAssemblyIdentifier(const TextAsset::ScriptString& identifier, TextAsset::ScriptString& assemblyName,
                               TextAsset::ScriptString& nameSpace);

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kMonoScriptVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kMetaNotEditable);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kMetaNotEditable);
    transfer.Transfer(m_ClassName, "m_ClassName", kMetaNotEditable);
    transfer.Transfer(m_Namespace, "m_Namespace", kMetaNotEditable);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kMetaNotEditable);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaHidden);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsVersionOlderThan(2))
        {
            ScriptString identifier;
            transfer.Transfer(identifier, "m_AssemblyIdentifier", kMetaNotEditable);
            if (transfer.DidReadLastField())
                ConvertAssemblyIdentifier(identifier, m_AssemblyName, m_Namespace);
        }
    }
}
