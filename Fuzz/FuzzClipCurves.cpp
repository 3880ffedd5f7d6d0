// Fuzz target: the clip's curve records and its constant read by the plain
// and the byte-swapped binary reader. The first byte's low bits pick what
// is read (a list of rotation, vector, float or reference tracks, or one
// constant in a fresh arena), its top bit the reader; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Animation/ClipCurvesTransfer.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
template <class Transfer, class T>
void Read(const DynamicArray<uint8_t>& bytes, T& value, kinetra::memory::Allocator* allocator)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.SetAllocator(allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(value, "Base");
    transfer.GetCachedReader().End();
    FuzzCheck(reader.GetLockCount() == 0);
}

template <class Transfer, class Record> void ReadTracks(const DynamicArray<uint8_t>& bytes)
{
    std::vector<Record> tracks;
    Read<Transfer>(bytes, tracks, nullptr);
}

template <class Transfer> void ReadOne(const DynamicArray<uint8_t>& bytes, uint8_t what)
{
    switch (what % 5)
    {
    case 0:
        ReadTracks<Transfer, QuaternionCurve>(bytes);
        break;
    case 1:
        ReadTracks<Transfer, Vector3Curve>(bytes);
        break;
    case 2:
        ReadTracks<Transfer, FloatCurve>(bytes);
        break;
    case 3:
        ReadTracks<Transfer, PPtrCurve>(bytes);
        break;
    default: {
        kinetra::memory::ChainedAllocator arena(4096);
        kinetra::ClipMuscleConstant* constant = NewInArena<kinetra::ClipMuscleConstant>(arena);
        FuzzCheck(constant != nullptr);
        Read<Transfer>(bytes, *constant, &arena);
        FuzzCheck(!constant->m_Clip.IsNull() && !constant->m_Clip->m_Binding.IsNull());
        break;
    }
    }
}
}  // namespace

void FuzzSetUp() { StartRuntime(); }

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(input.bytes, input.bytes + input.size);
    if (input.selector & 0x80)
        ReadOne<SwappedBinaryReadTransfer>(bytes, input.selector & 0x7F);
    else
        ReadOne<BinaryReadTransfer>(bytes, input.selector & 0x7F);
}
