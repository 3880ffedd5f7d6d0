// Object state through memory buffers, and the transitive collection of
// followed references.
#include "Runtime/Objects/SerializedObjectCopy.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Moves object state through the transfer system: one object is written to bytes, another reads
// them back, and a copy chains the two before waking the destination. The collector uses the same
// mechanism to walk references, acting as the ID mapper of a remap transfer and starting a new
// transfer for each object it newly finds.
class IDCollectorFunctor final : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(InstanceIDSet& collected) : m_Collected(collected) {}

    int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        if (!HasMetaFlag(metaFlags, kMetaFollowedReference))
            return instanceID;
        Object* object = InstanceIDToObject(instanceID);
        // Inserting before descending ends cycles: with A to B to A, the second insert of A fails
        // and the walk stops. An ID already in the caller's set is not descended into either.
        if (object != nullptr && m_Collected.insert(instanceID).second)
        {
            PPtrRemapTransfer transfer(kNoTransferInstructionFlags, false);
            transfer.SetGenerateIDFunctor(this);
            object->VirtualTransferPPtrRemap(transfer);
        }
        // The ID goes back unchanged, so the remap pass leaves the visited references as they
        // were.
        return instanceID;
    }

private:
    InstanceIDSet& m_Collected;
};

bool HaveEqualLayouts(Object& source, Object& destination)
{
    TypeTree sourceTree;
    TypeTree destinationTree;
    GenerateTypeTree(source, sourceTree, kTransferCloning);
    GenerateTypeTree(destination, destinationTree, kTransferCloning);
    return TypeTree::IsEqual(sourceTree.Root(), destinationTree.Root());
}
}  // namespace

void WriteObjectToBuffer(Object& object, DynamicArray<uint8_t>& buffer, uint32_t flags)
{
    // The swap hands the old storage to a temporary that frees it, while the buffer keeps its
    // memory label.
    DynamicArray<uint8_t>(buffer.get_memory_label()).swap(buffer);
    MemoryCacheWriter cacher(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(cacher);
    object.VirtualTransferWrite(transfer);
    const size_t written = transfer.GetCachedWriter().GetPosition();
    // The size is compared after CompleteWriting has run. A mismatch is only logged, and the
    // caller still gets the buffer.
    if (!transfer.GetCachedWriter().CompleteWriting() || written != buffer.size())
        LogError("Error while writing serialized data.");
}

void ReadObjectFromBuffer(Object& object, const DynamicArray<uint8_t>& buffer, uint32_t flags)
{
    MemoryCacheReader cacher(buffer);
    StreamedBinaryRead<false> transfer(flags, object.GetMemoryLabel());
    transfer.GetCachedReader().InitRead(cacher, 0, buffer.size());
    object.VirtualTransferRead(transfer);
    const bool outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    if (transfer.GetCachedReader().End() > buffer.size() || outOfBounds)
        LogError("Error while reading serialized data.");
}

void CopySerializedObject(Object& source, Object& destination)
{
    // Script instances can share a class ID and still serialize different fields, so only they pay
    // for building and comparing two type trees.
    if (source.GetCachedClassID() != destination.GetCachedClassID() ||
        (source.IsScriptInstance() && !HaveEqualLayouts(source, destination)))
    {
        LogError("Source and Destination Types do not match");
        return;
    }
    DynamicArray<uint8_t> buffer(kMemTempAllocId);
    WriteObjectToBuffer(source, buffer, kTransferCloning);
    ReadObjectFromBuffer(destination, buffer, kTransferCloning);
    destination.AwakeFromLoad(4);
}

void CollectReferencedObjects(Object& object, InstanceIDSet& collected)
{
    IDCollectorFunctor collector(collected);
    // Starting with the followed flag makes the root pass the same test as its references, so it
    // is collected too.
    collector.MapInstanceID(object.GetInstanceID(), kMetaFollowedReference);
}
