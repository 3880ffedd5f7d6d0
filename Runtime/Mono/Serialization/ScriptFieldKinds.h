// What differs between the transfer kinds where script field commands run
// them: the list key, which callbacks run, and how a field whose type name
// is known only at run time (a nested class, a reference's class) is
// opened and closed. Included by the command routines only.
#pragma once

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

template <class TransferFunction>
struct ScriptTransferKind;

template <>
struct ScriptTransferKind<BinaryReadTransfer>
{
    static constexpr TransferKey kKey = kTransferKeyRead;
    static bool RunsBeforeSerialize(BinaryReadTransfer&) { return false; }
    static bool RunsAfterDeserialize(BinaryReadTransfer&) { return true; }
};
template <>
struct ScriptTransferKind<SwappedBinaryReadTransfer>
{
    static constexpr TransferKey kKey = kTransferKeySwappedRead;
    static bool RunsBeforeSerialize(SwappedBinaryReadTransfer&) { return false; }
    static bool RunsAfterDeserialize(SwappedBinaryReadTransfer&) { return true; }
};
template <>
struct ScriptTransferKind<BinaryWriteTransfer>
{
    static constexpr TransferKey kKey = kTransferKeyWrite;
    static bool RunsBeforeSerialize(BinaryWriteTransfer&) { return true; }
    static bool RunsAfterDeserialize(BinaryWriteTransfer&) { return false; }
};
template <>
struct ScriptTransferKind<ConvertingReadTransfer>
{
    static constexpr TransferKey kKey = kTransferKeyConvertingRead;
    static bool RunsBeforeSerialize(ConvertingReadTransfer&) { return false; }
    static bool RunsAfterDeserialize(ConvertingReadTransfer&) { return true; }
};
template <>
struct ScriptTransferKind<TypeTreeTransfer>
{
    static constexpr TransferKey kKey = kTransferKeyTypeTree;
    static bool RunsBeforeSerialize(TypeTreeTransfer&) { return false; }
    static bool RunsAfterDeserialize(TypeTreeTransfer&) { return false; }
};
template <>
struct ScriptTransferKind<PPtrRemapTransfer>
{
    static constexpr TransferKey kKey = kTransferKeyRemap;
    static bool RunsBeforeSerialize(PPtrRemapTransfer&) { return true; }
    static bool RunsAfterDeserialize(PPtrRemapTransfer& transfer) { return transfer.IsWritingBack(); }
};

template <class TransferFunction>
constexpr bool kIsBinaryRead = std::is_same_v<TransferFunction, BinaryReadTransfer> ||
                               std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>;

inline TransferMetaFlags ToMetaFlags(uint32_t bits) { return static_cast<TransferMetaFlags>(bits); }

// A field opened by name and a type name given at run time. Kinds without
// names treat every field as present.
struct OpenedScriptField
{
    int result = kStoredFieldVariable;
    ConversionFunction converter = nullptr;
    bool Present() const { return result != kStoredFieldAbsent; }
    bool Converts() const { return result == kStoredFieldConvert; }
};

template <class TransferFunction>
OpenedScriptField OpenScriptField(TransferFunction& transfer, const char* name, const char* typeName, const void* data,
                                  uint32_t metaFlags)
{
    OpenedScriptField opened;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginField(name, typeName, data, ToMetaFlags(metaFlags));
    else if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        opened.result = transfer.BeginField(name, typeName, &opened.converter, true);
    return opened;
}

template <class TransferFunction>
void CloseScriptField(TransferFunction& transfer, const OpenedScriptField& opened)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer> ||
                  std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (opened.Present())
            transfer.EndField();
    }
}

// Whether the kind produced a value to store back into the field: the reads
// (the converting read only for a field it found) and the reference remap.
template <class TransferFunction>
bool DidReadScriptField(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        return transfer.DidReadLastField();
    else
        return TransferFunction::kIsReading || std::is_same_v<TransferFunction, PPtrRemapTransfer>;
}

// Whether a reader met data it refused (a count or position that cannot be
// right); it reports that itself and yields nothing more.
template <class TransferFunction>
bool IsTransferCorrupted(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading)
        return transfer.GetCachedReader().IsOutOfBounds();
    else
        return false;
}

// Pushes non-zero meta flags on a reference remap for the life of the scope.
template <class TransferFunction>
class ScopedRemapMetaFlags
{
public:
    ScopedRemapMetaFlags(TransferFunction& transfer, uint32_t metaFlags) : m_Transfer(transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        {
            m_Pushed = metaFlags != 0;
            if (m_Pushed)
                transfer.PushMetaFlag(ToMetaFlags(metaFlags));
        }
    }
    ~ScopedRemapMetaFlags()
    {
        if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        {
            if (m_Pushed)
                m_Transfer.PopMetaFlag();
        }
    }
    ScopedRemapMetaFlags(const ScopedRemapMetaFlags&) = delete;
    ScopedRemapMetaFlags& operator=(const ScopedRemapMetaFlags&) = delete;

private:
    TransferFunction& m_Transfer;
    bool m_Pushed = false;
};
