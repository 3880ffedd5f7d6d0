// Moving a script's fields through memory streams for the field tests.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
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

// Reads the bytes, stored with the tree, into the current script through the
// converting read; false when the reader found them corrupted.
template <class Current>
bool ConvertScriptFields(const TypeTree& tree, const std::vector<uint8_t>& stored, Current& current)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader reader(bytes);
    ConvertingReadTransfer transfer(tree.Root(), 0, 0, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    ConversionFunction converter = nullptr;
    transfer.BeginField("Base", "MonoBehaviour", &converter, true);
    TransferScriptFields(transfer, &current, ostrac::ClassOf<Current>(), nullptr);
    transfer.EndField();
    const bool corrupted = transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return !corrupted;
}

// The stored script written and read into the current one.
template <class Stored, class Current>
bool ConvertScriptFields(Stored& stored, Current& current)
{
    TypeTree tree;
    DescribeScriptFields(&stored, tree);
    return ConvertScriptFields(tree, WriteScriptFields(stored), current);
}
