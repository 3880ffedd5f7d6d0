// Fuzz target: a mesh's vertex store read by the plain, the byte-swapped
// and the type-tree-driven reader. The first byte picks the reader (bits 0-1)
// and whether the input stands alone or is laid over vertex data the writer
// wrote (bit 2), so mutations start from well-formed records.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/GfxDevice/VertexFormat/VertexData.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr uint32_t kSeedVertices = 3;
constexpr uint32_t kSeedChannels = 0x8F;

DynamicArray<uint8_t> g_VertexDataSeed;
TypeTree g_Tree;

void WriteSeed()
{
    VertexData seed;
    seed.Resize(kSeedVertices, kSeedChannels, 0, kSplitStreamMasks, kDefaultChannelFormats);
    for (uint32_t i = 0; i < seed.GetDataSize(); ++i)
        seed.GetDataPtr()[i] = static_cast<uint8_t>(i * 7);
    MemoryCacheWriter writer(g_VertexDataSeed);
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(seed, "Base");
    FuzzCheck(transfer.GetCachedWriter().CompleteWriting());
    GenerateTypeTree(seed, g_Tree, kNoTransferInstructionFlags);
}

// A read record must hold a layout its own block can back.
void CheckRead(const VertexData& data)
{
    uint64_t end = 0;
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        const StreamLayout& stream = data.GetStream(s);
        if (stream.channelMask != 0)
            end = uint64_t(stream.offset) + uint64_t(data.GetVertexCount()) * stream.stride;
    }
    FuzzCheck(data.GetDataPtr() == nullptr ? data.GetChannelMask() == 0 || data.GetVertexCount() == 0 || end == 0
                                           : end <= data.GetDataSize());
}

// Reads one record with the transfer over the whole array and checks it.
template <class Transfer> void ReadWith(Transfer& transfer, const DynamicArray<uint8_t>& bytes)
{
    MemoryCacheReader reader(bytes);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    VertexData data;
    transfer.Transfer(data, "Base");
    transfer.GetCachedReader().End();
    FuzzCheck(reader.GetLockCount() == 0);
    CheckRead(data);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    WriteSeed();
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes;
    if ((input.selector & 0x04) != 0)
    {
        bytes = g_VertexDataSeed;
        XorInputInto(bytes, input);
    }
    else
        bytes.assign(input.bytes, input.bytes + input.size);
    switch (input.selector & 0x03)
    {
    case 0: {
        BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
        ReadWith(transfer, bytes);
        break;
    }
    case 1: {
        SwappedBinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
        ReadWith(transfer, bytes);
        break;
    }
    default: {
        const bool swapped = (input.selector & 0x03) == 3;
        ConvertingReadTransfer transfer(g_Tree.Root(), 0, swapped ? uint32_t(kTransferSwapByteOrder) : 0u,
                                        kMemSerializationId);
        ReadWith(transfer, bytes);
        break;
    }
    }
}
