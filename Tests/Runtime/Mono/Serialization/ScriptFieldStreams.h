// Moving a script's fields through memory streams for the field tests.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

template <class Script>
std::vector<uint8_t> WriteScriptFields(Script& script)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    TransferScriptFields(transfer, &script, ostrac::ClassOf<Script>(), nullptr);
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The tree of the script's fields under a "Base" root.
template <class Script>
void DescribeScriptFields(Script* script, TypeTree& tree)
{
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginField("Base", "MonoBehaviour", nullptr, kNoTransferMetaFlags);
    TransferScriptFields(transfer, script, ostrac::ClassOf<Script>(), nullptr);
    transfer.EndField();
}
