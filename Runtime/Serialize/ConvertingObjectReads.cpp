// The kept converting transfer of a serialized file.
#include "Runtime/Serialize/ConvertingObjectReads.h"

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SerializedObjectTarget.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Inline: the kept transfer's read is every converted object's, and seven
// arguments passed on once more cost more than the set-up they carry.
[[gnu::always_inline]] inline uint64_t ReadWith(ConvertingReadTransfer& transfer, ConversionPlan& plan,
                                                CacheReaderBase& cacher, const CacheReaderShape& shape,
                                                size_t position, uint32_t size, uint32_t flags,
                                                SerializedObjectTarget& object)
{
    transfer.BeginObject(plan.GetTree().Root(), position, flags, &plan);
    // A reader still on the stream from the object before changes only its window.
    CachedBlockReader& reader = transfer.GetCachedReader();
    if (!reader.RestartResident(position, size))
        reader.InitRead(cacher, shape, position, size);
    object.TransferConvertingRead(transfer);
    reader.Finish();
    transfer.EndObject();
    return transfer.GetReadExtent() - position;
}
}

ConvertingObjectReads::~ConvertingObjectReads()
{
    Drop();
    LabelDeleteObject(m_Kept, kMemSerializationId);
}

uint64_t ConvertingObjectReads::Read(ConversionPlan& plan, CacheReaderBase& cacher, const CacheReaderShape& shape,
                                     size_t position, uint32_t size, uint32_t flags, bool persistent,
                                     SerializedObjectTarget& object)
{
    // The order of every converting read: a class's reset sees the mark.
    object.SetIsPersistent(persistent);
    object.Reset();
    if (m_InUse)
        return ReadWithOwnTransfer(plan, cacher, shape, position, size, flags, object);
    if (m_Kept == nullptr)
        m_Kept = LabelNewObject<ConvertingReadTransfer>(kMemSerializationId, m_Label);
    m_InUse = true;
    const uint64_t extent = ReadWith(*m_Kept, plan, cacher, shape, position, size, flags, object);
    m_InUse = false;
    return extent;
}

uint64_t ConvertingObjectReads::ReadWithOwnTransfer(ConversionPlan& plan, CacheReaderBase& cacher,
                                                    const CacheReaderShape& shape, size_t position, uint32_t size,
                                                    uint32_t flags, SerializedObjectTarget& object)
{
    ConvertingReadTransfer own(m_Label);
    return ReadWith(own, plan, cacher, shape, position, size, flags, object);
}

void ConvertingObjectReads::Drop()
{
    m_ServedType = kNoType;
    m_Served = nullptr;
    if (m_Kept != nullptr)
        m_Kept->GetCachedReader().End();
}
