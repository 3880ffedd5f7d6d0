// The engine's own transfer kinds run over object-model values for tests:
// binary writes and reads over byte vectors, the binary read with a resource
// image that hands the next array over in place, type trees as one line per
// node, and reference remapping through a function.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Core/StringFormat.h"

// The bytes the binary writer produces in write(transfer).
template <class Write>
std::vector<uint8_t> WriteStoredWith(Write&& write, uint32_t flags = kNoTransferInstructionFlags)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(writer);
    write(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The value's own Transfer run by the binary writer.
template <class T>
std::vector<uint8_t> WriteStored(T& value, uint32_t flags = kNoTransferInstructionFlags)
{
    return WriteStoredWith([&](BinaryWriteTransfer& transfer) { value.Transfer(transfer); }, flags);
}

// Stored bytes as one object's window, for a reader to be attached to.
class StoredWindow
{
public:
    explicit StoredWindow(const std::vector<uint8_t>& stored) : m_Bytes(Copy(stored)), m_Cacher(m_Bytes) {}

    template <class Reader>
    void Attach(Reader& transfer)
    {
        transfer.GetCachedReader().InitRead(m_Cacher, 0, m_Bytes.size());
    }

    // Ends the read; whether it stopped exactly at the end of the bytes.
    template <class Reader>
    bool Detach(Reader& transfer)
    {
        return transfer.GetCachedReader().End() == m_Bytes.size();
    }

private:
    static DynamicArray<uint8_t> Copy(const std::vector<uint8_t>& stored)
    {
        DynamicArray<uint8_t> bytes;
        bytes.assign(stored.begin(), stored.end());
        return bytes;
    }

    DynamicArray<uint8_t> m_Bytes;
    MemoryCacheReader m_Cacher;
};

struct StoredReadResult
{
    bool corrupted;
    bool atEnd;
};

// The value's own Transfer run by the given reader over the stored bytes, so
// the class code sees the reader's own type.
template <class Reader, class T>
StoredReadResult ReadStoredWith(Reader& transfer, T& value, const std::vector<uint8_t>& stored)
{
    StoredWindow window(stored);
    window.Attach(transfer);
    value.Transfer(transfer);
    const bool corrupted = transfer.GetCachedReader().IsOutOfBounds();
    return StoredReadResult{corrupted, window.Detach(transfer)};
}

template <class Reader = BinaryReadTransfer, class T>
StoredReadResult ReadStored(T& value, const std::vector<uint8_t>& stored,
                            uint32_t flags = kNoTransferInstructionFlags, MemLabelIdentifier label = kMemBaseObjectId)
{
    Reader transfer(flags, label);
    return ReadStoredWith(transfer, value, stored);
}

// The binary read with a resource image: while armed, the next array read
// takes a count and an offset from the stream instead of the elements.
class InPlaceBinaryRead : public BinaryReadTransfer
{
public:
    explicit InPlaceBinaryRead(uint32_t flags = kNoTransferInstructionFlags) : BinaryReadTransfer(flags, kMemBaseObjectId)
    {
    }

    void ArmArrayInPlace(std::vector<uint8_t> image)
    {
        m_Image = std::move(image);
        m_Armed = true;
    }

    bool ConsumeArrayInPlace(int32_t& count, int32_t& offset)
    {
        if (!m_Armed)
            return false;
        m_Armed = false;
        TransferBasicData(count);
        TransferBasicData(offset);
        return true;
    }

    bool GetResourceImage(const uint8_t*& data, size_t& size)
    {
        data = m_Image.data();
        size = m_Image.size();
        return !m_Image.empty();
    }

    void MarkCorrupted() { GetCachedReader().MarkCorrupted(); }

private:
    std::vector<uint8_t> m_Image;
    bool m_Armed = false;
};

// "<indent by level><name> <type> <meta flags in hex>", plus " align" on a
// node followed by alignment and " v<version>" on a node whose version is not 1.
inline std::vector<std::string> DescribeTypeTree(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& data = node.GetNode();
        const uint32_t shown = data.m_MetaFlag & ~MetaFlagBits(kMetaAlignAfter | kMetaAnyChildAligns);
        std::string line = std::string(data.m_Level, ' ') + node.Name() + " " + node.Type() +
                           FormatString(" %#x", shown);
        if (HasMetaFlag(data.m_MetaFlag, kMetaAlignAfter))
            line += " align";
        if (data.m_Version != 1)
            line += FormatString(" v%d", data.m_Version);
        lines.push_back(line);
    }
    return lines;
}

// The generated type tree of a value whose class has its own Transfer.
template <class T>
std::vector<std::string> DescribeTypeTreeOf(T& value, uint32_t flags = kNoTransferInstructionFlags)
{
    TypeTree tree;
    GenerateTypeTree(value, tree, flags);
    return DescribeTypeTree(tree);
}

using RemapFunction = std::function<int32_t(int32_t instanceID, TransferMetaFlags metaFlags)>;

// Runs the reference remap over the value, writing the function's answers back.
template <class T>
void RemapReferences(T& value, RemapFunction function, uint32_t flags = kNoTransferInstructionFlags)
{
    class Functor final : public GenerateIDFunctor
    {
    public:
        explicit Functor(RemapFunction& function) : m_Function(function) {}
        int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
        {
            return m_Function(instanceID, metaFlags);
        }

    private:
        RemapFunction& m_Function;
    };
    Functor functor(function);
    PPtrRemapTransfer transfer(flags, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.Transfer(value, "Base");
}
